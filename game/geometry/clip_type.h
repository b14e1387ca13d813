#pragma once

// How a stroke is meant to combine with a shape. Kept on the line builder; nothing reads it yet.
enum class ClipType { Add = 0, Sub = 1 };
