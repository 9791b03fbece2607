#pragma once
// The memory of the client's teardown.

namespace Lumaville {

// From this call to the process's end, what the program deletes stays with it: the teardown's
// destructors still run (the stores close, the files are written), but none gives its blocks back
// to the heap block by block, since the process's end takes the whole heap back at once. For the
// end of main, once the program's own work is over. Under a sanitizer memory is freed as usual, so
// that its checks see every block.
void KeepDeletedMemoryToTheEnd() noexcept;

}  // namespace Lumaville
