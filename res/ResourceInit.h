#pragma once

namespace res {
// Registers the compiled-in images (toolbar, icons). Call once before they
// are used; further calls do nothing.
void InitResources();
} // namespace res
