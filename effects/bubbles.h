#pragma once
void init_bubbles();
void draw_bubbles();
