#pragma once
// The owners of an open archive and of a part opened in it. The archive is discarded on every way
// out, unless a successful close hands it back to the library (release it then); the part is
// closed.
#include <memory>
#include <zip.h>

namespace xl {

struct ZipDiscard {
    void operator()(zip_t* zip) const { zip_discard(zip); }
};
using ZipHandle = std::unique_ptr<zip_t, ZipDiscard>;

struct ZipFileClose {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};
using ZipFileHandle = std::unique_ptr<zip_file_t, ZipFileClose>;

} // namespace xl
