#pragma once
#include <QString>
#include <exception>

namespace vb {

// VB's run-time error numbers the program raises or tests for.
enum ErrNumber : long {
    errInvalidCall = 5,
    errOverflow = 6,
    errSubscript = 9,
    errDivisionByZero = 11,
    errTypeMismatch = 13,
    errBadFileName = 52,
    errFileNotFound = 53,
    errFileExists = 58,
    errPermissionDenied = 70,
    errPathNotFound = 76,
    errObjectRequired = 424,
    errApplicationDefined = 1004,
};

// A failing operation throws this, as VB raises Err: a number and a short description.
class Error : public std::exception {
public:
    Error(long number, QString description, QString source = {});

    long number() const noexcept { return number_; }
    const QString& description() const noexcept { return description_; }
    const QString& source() const noexcept { return source_; }
    const char* what() const noexcept override { return what_.constData(); }

private:
    long number_;
    QString description_;
    QString source_;
    QByteArray what_;
};

// The description a message box shows for any failure: Err's own, else the library's text.
inline QString Description(const std::exception& error) {
    const auto* vbError = dynamic_cast<const Error*>(&error);
    return vbError ? vbError->description() : QString::fromLocal8Bit(error.what());
}

} // namespace vb
