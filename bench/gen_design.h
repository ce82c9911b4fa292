#pragma once
// Designs of n components built in the component model, for the benchmarks of the document
// writers: letters R, C, DA, VD and XP in turn by blocks, values in runs of 1 to 6 equal
// neighbours, one component in 200 not installed, optionally two variants with a few variable
// components, and two numbered notes.
#include "core/GenerationSettings.h"
#include "core/Start.h"
#include "db/clsPCADMSEDB.h"
#include "import/Common_import.h"
#include "model/clsComponentSCH.h"

#include <QStringList>
#include <array>
#include <memory>

namespace bench {

struct DesignKind {
    const char* letter;
    const char* title;
    const char* type1;
    const char* unit;
    const char* docum;
};

inline const std::array<DesignKind, 5> kDesignKinds{{
    {"R", "Резистор", "С2-33Н-0,125-", " кОм", "ОЖ0.467.093 ТУ"},
    {"C", "Конденсатор", "К10-17б-", " мкФ", "ОЖ0.460.107 ТУ"},
    {"DA", "Микросхема", "К140УД", "", "бК0.348.095 ТУ"},
    {"VD", "Диод", "КД522", "", "дР3.362.029 ТУ"},
    {"XP", "Вилка", "PLS-", "", ""},
}};

// Fills Common::arrComponents with n components; with variants, one component in 50 belongs to
// variant "00" or "01" only.
inline void MakeDesign(int n, bool twoVariants) {
    auto& comps = Common::arrComponents;
    comps.clear();
    comps.reserve(n);
    const int perKind = (n + int(kDesignKinds.size()) - 1) / int(kDesignKinds.size());
    int value = 1, runLeft = 1;
    for (int i = 0; i < n; ++i) {
        const DesignKind& kind = kDesignKinds[i / perKind];
        const int number = i % perKind + 1;
        if (--runLeft == 0) {
            ++value;
            runLeft = 1 + (i * 7) % 6;
        }
        auto c = std::make_shared<clsComponentSCH>();
        const QString refDes = QString::fromUtf8(kind.letter) + QString::number(number);
        c->RefDes = refDes;
        c->StringRefDes = refDes;
        c->Char(QString::fromUtf8(kind.letter));
        c->RefDesForSort =
            QString::fromUtf8(kind.letter).leftJustified(5, u'0') + QString::number(number).rightJustified(11, u'0');
        c->aType1Loaded(QString::fromUtf8(kind.type1));
        c->aValueLoaded(QString::number(value) + QString::fromUtf8(kind.unit));
        c->aDocumLoaded(QString::fromUtf8(kind.docum));
        const QString title = QString::fromUtf8(kind.title);
        const bool variable = twoVariants && i % 50 == 25;
        if (variable) {
            const QString tag = (i / 50) % 2 ? QStringLiteral("01") : QStringLiteral("00");
            c->aTitleLoaded("<" + tag + ">" + title + "</" + tag + ">");
            c->aNoteLoaded("<" + tag + "></" + tag + ">");
            c->VariableData = true;
        } else {
            c->aTitleLoaded(title);
            if (i % 200 == 199) c->aNoteLoaded(QStringLiteral("Не устанавливается"));
            c->ConstantData = true;
        }
        comps.push_back(c);
    }
    // Designators as a load leaves them: the documents take theirs from the compound ones.
    Common::SetCompoundRefDesTexts();
    Start::arrNotes = QStringList{QStringLiteral("1 Элементы подбираются при регулировке."),
                                  QStringLiteral("2 Допускается замена на аналоги.")};
}

// The design of MakeDesign for the card set: each component takes one of `names` names (title and
// type, no value), the properties table returned gives every name one of the `forms` card forms,
// and each name's components carry one of three sets of schematic card values.
inline PropertiesTable MakeCardDesign(int n, const QStringList& forms, int names) {
    MakeDesign(n, false);
    PropertiesTable properties;
    for (int j = 0; j < names; ++j) {
        QStringList row(34);
        row[32] = forms[j % forms.size()];
        for (int p = 1; p <= 10; ++p)
            row[p] = QString::number(p * 10 + j % 7);
        properties << row;
    }
    for (int i = 0; i < n; ++i) {
        clsComponentSCH& c = *Common::arrComponents[i];
        const int name = (i * 7919) % names;
        c.aType1(QStringLiteral("Т%1").arg(name));
        c.aValue(QString());
        c.aDocum(QString());
        c.StringCompoundRefDes = c.RefDes;
        CardProps values;
        for (int p = 1; p <= 6; ++p)
            values[p] = QString::number(p + (i % 3));
        c.SetArrayAttrInSch(values);
        properties[name][0] = c.NaimForListView(QString(), ValueNotation::FromRecord()).remove(u' ').toUpper();
    }
    return properties;
}

} // namespace bench
