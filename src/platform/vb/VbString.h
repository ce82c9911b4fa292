#pragma once
#include <QString>
#include <QStringList>

namespace vb {

// VB's vbCrLf: the line break of texts kept in the database, on the clipboard and in message boxes.
inline const QString vbCrLf = QStringLiteral("\r\n");

// VB's vbBinaryCompare and vbTextCompare: exact by character code, or ignoring letter case.
enum class Compare { Binary, Text };

// The pattern test of VB's Like: "#" a digit, "?" one character, "*" any run, "[set]" and
// "[!set]" with ranges by character code; case and script count. An invalid pattern (an unclosed
// "[") matches nothing.
bool Like(const QString& text, const QString& pattern);
// The same pattern rules with letter case ignored, for the database's Jet-style LIKE.
bool LikeNoCase(const QString& text, const QString& pattern);

// Positions count from 1; a start or length out of range behaves as in VB (empty results, no
// error) except where VB raises error 5 for a start below 1.
int Len(const QString& s);
QString Left(const QString& s, int length);
QString Right(const QString& s, int length);
QString Mid(const QString& s, int start);
QString Mid(const QString& s, int start, int length);
// 0 when not found; an empty `find` is found at `start`.
int InStr(const QString& s, const QString& find, Compare compare = Compare::Binary);
int InStr(int start, const QString& s, const QString& find, Compare compare = Compare::Binary);
// Searches backwards from `start` (-1: the end).
int InStrRev(const QString& s, const QString& find, int start = -1, Compare compare = Compare::Binary);
// Replaces every occurrence.
QString Replace(const QString& s, const QString& find, const QString& with, Compare compare = Compare::Binary);
// VB's Split: an empty text gives an empty list; an empty delimiter gives the whole text.
QStringList Split(const QString& s, const QString& delimiter = QStringLiteral(" "));
QString Join(const QStringList& parts, const QString& delimiter = QStringLiteral(" "));
// Trimming removes blanks (U+0020) only.
QString Trim(const QString& s);
QString LTrim(const QString& s);
QString RTrim(const QString& s);
QString UCase(const QString& s);
QString LCase(const QString& s);
QString Space(int count);
QString String(int count, QChar c);
QString Chr(int code);     // the character of a UTF-16 code; error 5 outside 0 .. 0xFFFF
int Asc(const QString& s); // the code of the first character; error 5 on an empty text
// -1, 0 or 1 as VB's StrComp.
int StrComp(const QString& a, const QString& b, Compare compare = Compare::Binary);
bool Equal(const QString& a, const QString& b, Compare compare = Compare::Binary);

} // namespace vb
