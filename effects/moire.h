#pragma once
void prepare_rings();
void draw_moire();
void draw_moire_frame();
