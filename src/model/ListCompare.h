#pragma once
// Two component lists side by side, one row per designator, each row's names compared as the
// compare window shows them: a row differs when its names differ beyond blanks and letter case,
// and a differing row's names get a mark where they part.
#include "model/clsComponentSCH.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace ListCompare {

using ComponentList = std::vector<std::shared_ptr<clsComponentSCH>>;

struct Row {
    QString refDes{};
    std::array<QString, 2> names{}; // of each document; a differing row's with the mark
    QString common{};               // the names' common beginning, for a differing row
    QString group{};                // the group heading of the record last put in
    QString sort{};                 // the designator's sort key
    bool differs = false;
};

struct Result {
    QList<Row> rows;             // in the order the designators first came
    std::array<int, 2> counts{}; // the designators of each document
    int differing = 0;
    int nCommon = 0; // differing rows whose names begin alike
    QString sList;   // the differing designators, "(R1, R2)"; empty when none differ
};

// A component that cannot be put in is skipped and said through `failed`.
using Failure = std::function<void(const std::exception&)>;

// Compares the two lists; components marked as not mounted in any variant are left out, and so
// are functional groups with `bWithoutGroups` (a specification lists none).
Result Compare(const ComponentList& list1, const ComponentList& list2, const Failure& failed,
               bool bWithoutGroups = false);

} // namespace ListCompare
