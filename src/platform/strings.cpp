// String lists: lines, text with CR LF, files.
#include "platform/strings.h"

#include <algorithm>

#include "platform/base/cp1251.h"
#include "platform/base/file_replace.h"

namespace platform {
// Holds text as a list of lines and converts between the two. Loading reads a file's bytes, splits
// them at line breaks and adds each line; saving joins the lines and replaces the file. The
// operations in TStrings are built on the primitives Get, Put, Insert, Delete, Clear and GetCount,
// which TStringList backs with a vector and index checks. CR LF, a lone CR and a lone LF each end
// a line, and a final line needs no break, so "a\n\nb" gives "a", "" and "b".
std::vector<AnsiString> split_lines(const AnsiString& text) {
  std::vector<AnsiString> out;
  const std::string& s = text.str();
  std::size_t start = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '\r' && s[i] != '\n') continue;
    out.emplace_back(s.substr(start, i - start));
    if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < s.size()) out.emplace_back(s.substr(start));
  return out;
}
}  // namespace platform

AnsiString TStrings::GetText() const {
  std::string s;
  // Each line gets a break, the last included, so text set as "a\nb" comes back as "a\r\nb\r\n".
  for (int i = 0; i < GetCount(); ++i) {
    s += Get(i).str();
    s += "\r\n";
  }
  return AnsiString(std::move(s));
}

void TStrings::SetText(const AnsiString& text) {
  Clear();
  for (const AnsiString& line : platform::split_lines(text)) Add(line);
}

int TStrings::Add(const AnsiString& s) {
  const int at = GetCount();
  Insert(at, s);
  return at;
}

void TStrings::AddStrings(const TStrings* other) {
  // The count is taken before adding, so adding a list to itself doubles it and does not run on
  // forever.
  const int n = other->GetCount();
  for (int i = 0; i < n; ++i) Add(other->Get(i));
}

void TStrings::Assign(const TStrings* other) {
  // Without this check, Clear would empty the source before it is copied.
  if (other == this) return;
  Clear();
  AddStrings(other);
}

// Ignores case by comparing upper-cased copies, and returns the first match or -1. It is a linear
// search.
int TStrings::IndexOf(const AnsiString& s) const {
  const AnsiString key = s.UpperCase();
  for (int i = 0; i < GetCount(); ++i) {
    if (Get(i).UpperCase() == key) return i;
  }
  return -1;
}

void TStrings::Exchange(int a, int b) {
  const AnsiString t = Get(a);
  Put(a, Get(b));
  Put(b, t);
}

// The target index counts positions after the removal: moving 0 to 2 in A, B, C first leaves B, C
// and then gives B, C, A.
void TStrings::Move(int from, int to) {
  if (from == to) return;
  const AnsiString t = Get(from);
  Delete(from);
  Insert(to, t);
}

void TStrings::LoadFromFile(const AnsiString& file_name) {
  std::string bytes, why;
  // The file is read completely before the list is touched, so a failed read keeps the old lines.
  if (!platform::read_whole_file(cp1251::to_utf8(file_name.str()), bytes, &why))
    throw EFOpenError("Cannot open file \"" + file_name + "\": " + AnsiString::FromUtf8(why), why);
  SetText(AnsiString(std::move(bytes)));
}

void TStrings::SaveToFile(const AnsiString& file_name) const {
  platform::FileReplacement f(cp1251::to_utf8(file_name.str()));
  if (!f.ok()) throw EFCreateError("Cannot create file \"" + file_name + "\"", f.error());
  const AnsiString text = GetText();
  // commit runs only if the whole text was written.
  if (!f.write(text.c_str(), std::size_t(text.Length())) || !f.commit())
    throw EFCreateError("Cannot write file \"" + file_name + "\"", f.error());
}

namespace {
void check_index(int index, int count) {
  if (index < 0 || index >= count) throw EStringListError("List index out of bounds (" + IntToStr(index) + ")");
}
}  // namespace

AnsiString TStringList::Get(int index) const {
  check_index(index, GetCount());
  return m_lines[std::size_t(index)];
}

void TStringList::Put(int index, const AnsiString& s) {
  check_index(index, GetCount());
  m_lines[std::size_t(index)] = s;
}

void TStringList::Insert(int index, const AnsiString& s) {
  // Unlike check_index, this accepts index equal to the count, which is how Add appends.
  if (index < 0 || index > GetCount()) throw EStringListError("List index out of bounds (" + IntToStr(index) + ")");
  m_lines.insert(m_lines.begin() + index, s);
}

void TStringList::Delete(int index) {
  check_index(index, GetCount());
  m_lines.erase(m_lines.begin() + index);
}

void TStringList::Sort() {
  // Lines that differ only in case count as equal and keep their order, so "b", "A", "B" becomes
  // "A", "b", "B".
  std::stable_sort(m_lines.begin(), m_lines.end(),
                   [](const AnsiString& a, const AnsiString& b) { return a.UpperCase() < b.UpperCase(); });
}
