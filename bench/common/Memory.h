#pragma once
// Warming the machine's memory before a benchmark.

namespace bench {

// Writes to every page of most of the free memory and gives it back. In a
// virtual machine the host backs a guest page only when it is first written,
// which costs several times a plain copy; a benchmark that writes files
// would otherwise pay that for whichever pages the page cache happens to get,
// and its contenders would differ by luck rather than by their work.
void WarmFreeMemory();

}  // namespace bench
