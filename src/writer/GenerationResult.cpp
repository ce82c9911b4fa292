#include "writer/GenerationResult.h"

GenerationResult& GenerationResult::operator+=(const GenerationResult& other) {
    written += other.written;
    failures += other.failures;
    notices += other.notices;
    return *this;
}

ResultBoxes::ResultBoxes(GenerationResult& result) : result_(result), previous_(vb::setMsgBoxHandler(this)) {}

ResultBoxes::~ResultBoxes() {
    vb::setMsgBoxHandler(previous_);
}

int ResultBoxes::show(const QString& prompt, int buttons, const QString& title) {
    if ((buttons & 7) == vb::vbOKOnly) {
        const int icon = buttons & 0x70;
        if (icon == vb::vbInformation) result_.notices << prompt;
        if (icon == vb::vbExclamation || icon == vb::vbCritical) result_.failures << prompt;
    }
    return previous_ ? previous_->show(prompt, buttons, title) : vb::defaultAnswer(buttons);
}
