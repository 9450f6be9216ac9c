#pragma once

// The size in pixels of the window being drawn: the window toolkit's answer,
// unless a test installed a query of its own.
struct WindowSize {
    int width = 0;
    int height = 0;
};

WindowSize currentWindowSize();

using WindowSizeQuery = WindowSize (*)();
// Null puts the toolkit's query back.
void setWindowSizeQuery(WindowSizeQuery query);
