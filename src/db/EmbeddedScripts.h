#pragma once
// What the build made the database from, carried in the program (the build writes the texts from
// data/): the schema, then the seeds of the letter tables PCBCHARS and FOREIGNCHARS.
namespace db::embedded {

extern const char* const kScripts[];
extern const int kScriptCount;

} // namespace db::embedded
