#pragma once

// Phase of the primary touch as the game loop reports it; values are fixed because they are logged
// and compared across the game.
enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };
