// TStrings and TStringList: lists of code page 1251 lines, as the class library has them.
// Files are read with CR LF, LF or CR line ends and written with CR LF.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/base/ansistring.h"
#include "platform/property.h"
#include "platform/types.h"

class TStrings : public TObject {
  int count_value() const { return GetCount(); }
  AnsiString text_value() const { return GetText(); }
  void set_text_value(const AnsiString& t) { SetText(t); }

  // Strings[i] reads and assigns one line; an index outside 0..Count-1 throws.
  class Lines {
  public:
    explicit Lines(TStrings* owner) : m_owner(owner) {}
    Lines(const Lines&) = delete;
    class Ref {
    public:
      Ref(TStrings* o, int i) : m_owner(o), m_index(i) {}
      operator AnsiString() const { return m_owner->Get(m_index); }
      Ref& operator=(const AnsiString& s) { m_owner->Put(m_index, s); return *this; }
      Ref& operator=(const Ref& r) { return *this = AnsiString(r); }
      AnsiString get() const { return m_owner->Get(m_index); }
    private:
      TStrings* m_owner;
      int m_index;
    };
    Ref operator[](int i) const { return Ref(m_owner, i); }
  private:
    TStrings* m_owner;
  };

public:
  TStrings() = default;
  TStrings(const TStrings&) = delete;
  TStrings& operator=(const TStrings&) = delete;

  platform::ReadOnlyProperty<TStrings, int, &TStrings::count_value> Count{this};
  Lines Strings{this};
  // All lines, each ended by CR LF; assigning splits at CR LF, LF or CR.
  platform::Property<TStrings, AnsiString, &TStrings::text_value, &TStrings::set_text_value> Text{this};

  virtual int GetCount() const = 0;
  virtual AnsiString Get(int index) const = 0;
  virtual void Put(int index, const AnsiString& s) = 0;
  virtual void Insert(int index, const AnsiString& s) = 0;
  virtual void Delete(int index) = 0;
  virtual void Clear() = 0;
  virtual AnsiString GetText() const;
  virtual void SetText(const AnsiString& text);

  int Add(const AnsiString& s);
  void Append(const AnsiString& s) { Add(s); }
  // Adds other's lines after these; a list whose every insert is costly adds them in one go.
  virtual void AddStrings(const TStrings* other);
  void Assign(const TStrings* other);
  int IndexOf(const AnsiString& s) const;   // case-insensitive, as the class library compares
  void Exchange(int a, int b);
  void Move(int from, int to);
  // A file that cannot be opened or created throws EFOpenError / EFCreateError. Names are
  // code page 1251.
  void LoadFromFile(const AnsiString& file_name);
  void SaveToFile(const AnsiString& file_name) const;
  void BeginUpdate() {}
  void EndUpdate() {}
};

class TStringList : public TStrings {
public:
  TStringList() = default;
  int GetCount() const override { return int(m_lines.size()); }
  AnsiString Get(int index) const override;
  void Put(int index, const AnsiString& s) override;
  void Insert(int index, const AnsiString& s) override;
  void Delete(int index) override;
  void Clear() override { m_lines.clear(); }
  void Sort();   // case-insensitive
  std::vector<AnsiString>& lines() { return m_lines; }
private:
  std::vector<AnsiString> m_lines;
};

// A string list whose changes a control mirrors into its widget (combo and list boxes).
class TMirroredStrings : public TStringList {
public:
  std::function<void(int index, const AnsiString& s)> on_put, on_insert;
  std::function<void(int index)> on_delete;
  std::function<void()> on_clear;
  void Put(int index, const AnsiString& s) override {
    TStringList::Put(index, s);
    if (on_put) on_put(index, s);
  }
  void Insert(int index, const AnsiString& s) override {
    TStringList::Insert(index, s);
    if (on_insert) on_insert(index, s);
  }
  void Delete(int index) override {
    TStringList::Delete(index);
    if (on_delete) on_delete(index);
  }
  void Clear() override {
    TStringList::Clear();
    if (on_clear) on_clear();
  }
};

class EStringListError : public Exception { public: using Exception::Exception; };

namespace platform {
// Splits text at CR LF, LF or CR; a last line without an end counts, an empty tail does not.
std::vector<AnsiString> split_lines(const AnsiString& text);
}  // namespace platform
