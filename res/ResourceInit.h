#pragma once

namespace res {
// Registers the compiled-in images (toolbar, icons), help pages and
// translations. Call once before they are used; further calls do nothing.
void InitResources();
} // namespace res
