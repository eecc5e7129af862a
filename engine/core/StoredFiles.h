#pragma once

namespace engine {

// Called after a file was written whole. In the browser the files live in the page's storage, which
// outlives the page only once it is written back to IndexedDB: this starts that; on the desktop the
// file is already on disk and there is nothing to do.
void StoredFilesChanged();

} // namespace engine
