#pragma once
// The owner of an open archive: discarded on every way out, unless a successful close hands it
// back to the library (release it then).
#include <memory>
#include <zip.h>

namespace xl {

struct ZipDiscard {
    void operator()(zip_t* zip) const { zip_discard(zip); }
};
using ZipHandle = std::unique_ptr<zip_t, ZipDiscard>;

} // namespace xl
