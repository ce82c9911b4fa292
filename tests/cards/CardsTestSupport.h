#pragma once
// Card-set fixtures: a card table set by hand, components built in a few lines, and the settings of
// a fresh installation.
#include "cards/WorkWithKR.h"
#include "core/Start.h"
#include "platform/system/MsgBox.h"
#include "writer/GenerationResult.h"

#include <gtest/gtest.h>
#include <initializer_list>

class CardsTest : public testing::Test {
protected:
    CardsTest() {
        Start::ResetSettings();
        WorkWithKR::KrrSpecialFormsInit();
        Common::arrComponents.clear();
    }
    ~CardsTest() override { Common::arrComponents.clear(); }

    // A properties row: the kind, the card form and the type values from position 1.
    void AddType(const QString& kind, const QString& form, std::initializer_list<QString> values = {}) {
        QStringList row(34);
        row[0] = kind;
        row[32] = form;
        int i = 1;
        for (const QString& value : values)
            row[i++] = value;
        table.properties << row;
    }

    // A component of the base variant: designator and name (its title).
    static std::shared_ptr<clsComponentSCH> Comp(const QString& refDes, const QString& title,
                                                 std::initializer_list<QString> schValues = {}) {
        auto comp = std::make_shared<clsComponentSCH>();
        comp->RefDes = refDes;
        comp->StringCompoundRefDes = refDes;
        comp->RefDesForSort = refDes.left(1) + refDes.mid(1).rightJustified(5, u'0');
        comp->aTitle(title);
        if (schValues.size() > 0) {
            CardProps props;
            int i = 1;
            for (const QString& value : schValues)
                props[i++] = value;
            comp->SetArrayAttrInSch(props);
        }
        return comp;
    }

    WorkWithKR::CardTable table;
    vb::MsgBoxRecorder boxes;
    // What the steps run failed at and told, in order.
    GenerationReport report;
};

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
