#pragma once
// The command line's texts as the build took them from the program itself (zelt_maketexts), so that
// the launcher answers with the program's own words without loading what makes them.
namespace BuiltTexts {

extern const char kUsage[];
extern const char kHelp[];
extern const char kGenerateHelp[];
extern const char kCompareHelp[];
extern const char kVersion[];

} // namespace BuiltTexts
