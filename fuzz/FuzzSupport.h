#pragma once
// What every fuzz target shares: the application object the readers expect, a scratch folder
// that lives as long as the process, and the input as bytes or text.
#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

namespace fuzz {

// Makes the offscreen application once; call from LLVMFuzzerInitialize.
void initialize(int* argc, char*** argv);

// The scratch folder of this process.
QTemporaryDir& scratch();
QString scratchPath(const QString& name);
// Writes the bytes to a file of the scratch folder and returns its path.
QString writeFile(const QString& name, const QByteArray& bytes);

inline QByteArray bytes(const uint8_t* data, size_t size) {
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

// Stops the process the way libFuzzer reports a crash, naming the broken property.
[[noreturn]] void fail(const char* property, const QString& detail = {});

} // namespace fuzz
