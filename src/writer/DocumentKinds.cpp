#include "writer/DocumentKinds.h"
#include "writer/DocumentBuilders.h"

#include <algorithm>
#include <array>

namespace DocumentKinds {

namespace {

using K = Kind;
using N = Naming;
using G = GenerationSettings;

const std::array kRows{
    Row{K::PE, "Перечень элементов", "&Перечень элементов", 0, "pe3", "перечень элементов", true, true, "OutPeFor",
        &G::outPeFor, "ПЭ3", N::OwnCode, &WorkWithEX::BuildPE, 1, "pe", "pe", nullptr},
    Row{K::SP, "Спецификация", "&Спецификация", 1, "sp", "спецификация", true, true, "OutSpFor", &G::outSpFor, "",
        N::Specification, &WorkWithEX::BuildSP, 1, "sp", "sp", nullptr},
    Row{K::VP, "Ведомость покупных изделий", "&Ведомость покупных изделий", 2, "vp", "ведомость покупных изделий", true,
        true, "OutVpFor", &G::outVpFor, "ВП", N::WithCode, &WorkWithEX::BuildVP, 1, "vp", "vp", nullptr},
    Row{K::Cards, "Карты рабочих режимов", "&Комплект КРР", 3, "krr", "комплект карт рабочих режимов", false, false,
        "OutCrFor", nullptr, "Д4", N::WithCode, nullptr, 1, "kr", "cr", nullptr},
    Row{K::Reliability, "Расчет надежности", "&Расчет надежности", 4, nullptr, nullptr, false, false, "OutRcFor",
        nullptr, "", N::Specification, &WorkWithEX::BuildReliability, 1, nullptr, nullptr, nullptr},
    Row{K::Windchill, "Лист импорта Windchill", nullptr, -1, "windchill", "лист импорта Windchill", false, false,
        nullptr, nullptr, "", N::Specification, nullptr, 1, nullptr, nullptr, nullptr},
    Row{K::GroupSP, "Групповая спецификация", "Группова&я спецификация", 5, "gsp",
        "групповая спецификация нескольких исполнений", false, true, "OutSpFor", &G::outSpFor, "",
        N::GroupSpecification, &WorkWithEX::BuildGroupSP, 2, "gsp", nullptr, "sp"},
};

} // namespace

std::span<const Row> All() {
    return kRows;
}

const Row* ByTitle(const QString& title) {
    const auto it = std::ranges::find_if(kRows, [&](const Row& row) { return title == QString::fromUtf8(row.title); });
    return it == kRows.end() ? nullptr : &*it;
}

const Row* ByWord(const QString& word) {
    const auto it =
        std::ranges::find_if(kRows, [&](const Row& row) { return row.word && word == QLatin1String(row.word); });
    return it == kRows.end() ? nullptr : &*it;
}

const Row* ByPlace(int place) {
    const auto it =
        std::ranges::find_if(kRows, [&](const Row& row) { return row.caption && row.dialogPlace == place; });
    return it == kRows.end() ? nullptr : &*it;
}

const Row* ByToolbarKey(const QString& key) {
    const auto it = std::ranges::find_if(
        kRows, [&](const Row& row) { return row.toolbarKey && key == QLatin1String(row.toolbarKey); });
    return it == kRows.end() ? nullptr : &*it;
}

int DialogPlaces() {
    return int(std::ranges::count_if(kRows, [](const Row& row) { return row.caption != nullptr; }));
}

const Row& Of(Kind kind) {
    return *std::ranges::find(kRows, kind, &Row::kind);
}

QStringList Words() {
    QStringList words;
    for (const Row& row : kRows)
        if (row.word) words << QString::fromLatin1(row.word);
    return words;
}

} // namespace DocumentKinds
