#include "writer/GenerationResult.h"

GenerationResult& GenerationResult::operator+=(const GenerationResult& other) {
    written += other.written;
    failures += other.failures;
    notices += other.notices;
    return *this;
}

void GenerationReport::failure(const QString& text, const QString& title) {
    result.failures << text;
    if (listener_) listener_({.text = text, .failure = true, .title = title});
}

void GenerationReport::notice(const QString& text) {
    result.notices << text;
    if (listener_) listener_({.text = text, .failure = false});
}
