#pragma once
// A test base for the CAD readers: the fake back end installed from a description written in the
// test, the built-in attribute names, an empty component list and recorded boxes.
#include "common/LoadState.h"
#include "core/Start.h"
#include "import/Common_import.h"
#include "model/clsComponentSCH.h"
#include "platform/cad/Cad.h"
#include "platform/cad/FakeCad.h"
#include "platform/system/MsgBox.h"

#include <gtest/gtest.h>

namespace cadtest {

class CadTest : public ::testing::Test {
protected:
    CadTest() {
        test::resetLoad();
        cad::UninstallFake();
    }
    ~CadTest() override {
        cad::UninstallFake();
        Common::arrComponents.clear();
    }

    // Installs the fake; fails the test when the description is refused.
    cad::FakeCad& install(const QString& description) {
        QString error;
        EXPECT_TRUE(cad::InstallFakeText(description.toUtf8(), QStringLiteral("test"), error)) << error.toStdString();
        return *cad::InstalledFake();
    }

    // The records of the list, one line each: designator and the fields asked for.
    static QStringList records(const std::function<QString(const clsComponentSCH&)>& fields) {
        QStringList lines;
        for (const auto& c : Common::arrComponents)
            if (c) lines << fields(*c);
        return lines;
    }

    vb::MsgBoxRecorder boxes;
};

inline std::string text(const QStringList& lines) {
    return lines.join('\n').toStdString();
}

} // namespace cadtest
