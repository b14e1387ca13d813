#pragma once

#include <cstddef>

namespace engine {

// Writes all `size` bytes to `fd`, going on after short and interrupted writes. False on the first
// failed write, with errno as that write left it.
bool WriteAll(int fd, const void* data, std::size_t size);

}  // namespace engine
