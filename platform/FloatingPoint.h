#pragma once

// Sets the x87 floating-point unit's precision control to 24 bits (single
// precision) for the whole process; nothing on processors without one.
void setSinglePrecisionFpu();
