#pragma once
void clear_scroller();
void draw_scroller();
