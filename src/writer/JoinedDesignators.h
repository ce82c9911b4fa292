#pragma once
// The designators of a run of equal rows joined into one line. Two components of one designator
// stay two rows: joined they would read "DD10,DD10".
#include <QSet>
#include <QString>
#include <vector>

namespace WorkWithEX {

class JoinedDesignators {
public:
    // The run's first row's list, comma-separated.
    explicit JoinedDesignators(const QString& first) : first_(first) {}
    // Whether the list names a designator the run holds already.
    bool repeats(const QString& list);
    // The list's designators taken into the run.
    void add(const QString& list);

private:
    // Made when a second row may join, so a run of one row splits nothing.
    void hold();
    void take(const QString& designator);

    QString first_;
    bool made_ = false;
    // A run's few designators are looked through; a long run's go into a set, so that it is not
    // looked through again for every row it takes in.
    std::vector<QString> few_;
    QSet<QString> many_;
};

} // namespace WorkWithEX
