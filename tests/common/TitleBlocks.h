#pragma once
// The lines of the standard's title blocks, in mm from the block's top left corner: form 2 of a
// first sheet and form 2a of the others, both 185 mm wide at the frame's bottom right.
#include <vector>

namespace titleblocks {

inline constexpr double kBlockWidth = 185;

struct Line {
    double at;       // from the block's left (vertical) or top (horizontal)
    double from, to; // the span across, likewise
};
struct TitleBlock {
    double height;
    std::vector<Line> vertical;
    std::vector<Line> horizontal;
};
// Form 2: Изм. 7, Лист 10, № докум. 23, Подп. 15, Дата 10 on eight rows of 5 mm (the signers' roles
// over Изм. and Лист on the lower five); the designation
// over the top 15 mm of the rest, then the name 70 and Лит. 3 × 5, Лист 15, Листов 20 over two rows.
inline const TitleBlock kForm2{40,
                               {{7, 0, 15},
                                {17, 0, 40},
                                {40, 0, 40},
                                {55, 0, 40},
                                {65, 0, 40},
                                {135, 15, 40},
                                {140, 20, 25},
                                {145, 20, 25},
                                {150, 15, 25},
                                {165, 15, 25}},
                               {{5, 0, 65},
                                {10, 0, 65},
                                {15, 0, 185},
                                {20, 0, 65},
                                {25, 0, 65},
                                {30, 0, 65},
                                {35, 0, 65},
                                {20, 135, 185},
                                {25, 135, 185}}};
// Form 2a: the same five columns on three rows of 5 mm, the designation 110 and Лист 10 split 7 over 8.
inline const TitleBlock kForm2a{15,
                                {{7, 0, 15}, {17, 0, 15}, {40, 0, 15}, {55, 0, 15}, {65, 0, 15}, {175, 0, 15}},
                                {{5, 0, 65}, {10, 0, 65}, {7, 175, 185}}};

} // namespace titleblocks
