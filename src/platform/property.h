// Class-library style properties: `Bitmap->Width = 5` calls a setter, `int w = Bitmap->Width` a getter.
#pragma once
#include <functional>
#include <type_traits>
#include <utility>

namespace platform {

// A member that forwards reads to Get and writes to Set of its owner. It holds only the owner
// pointer, so the owner must not be copied or moved (the stand-ins never are). Where a template
// deduces a type (std::max, printf), convert first: int(Bitmap->Width).
template <class Owner, class T, auto Get, auto Set>
class Property {
public:
  explicit Property(Owner* owner) : m_owner(owner) {}
  Property(const Property&) = delete;
  // `a->Width = b->Width` copies the value, never the binding.
  Property& operator=(const Property& other) { return *this = T(other); }
  Property& operator=(const T& value) { (m_owner->*Set)(value); return *this; }
  operator T() const { return (m_owner->*Get)(); }
  T operator()() const { return (m_owner->*Get)(); }
  // A property holding a pointer reaches through: `Image1->Picture->Bitmap->Width`.
  T operator->() const requires std::is_pointer_v<T> { return (m_owner->*Get)(); }
  Property& operator+=(const T& d) { return *this = T((m_owner->*Get)() + d); }
  Property& operator-=(const T& d) { return *this = T((m_owner->*Get)() - d); }

private:
  Owner* m_owner;
};

// A property that can only be read: `TRect r = Canvas->ClipRect;`.
template <class Owner, class T, auto Get>
class ReadOnlyProperty {
public:
  explicit ReadOnlyProperty(Owner* owner) : m_owner(owner) {}
  ReadOnlyProperty(const ReadOnlyProperty&) = delete;
  ReadOnlyProperty& operator=(const ReadOnlyProperty&) = delete;
  operator T() const { return (m_owner->*Get)(); }
  T operator()() const { return (m_owner->*Get)(); }
  T operator->() const requires std::is_pointer_v<T> { return (m_owner->*Get)(); }

private:
  Owner* m_owner;
};

// A stored value that reads and assigns like a field (`Label19->Caption = "5"`) and lets its
// owner mirror every assignment (into its Qt widget). The owner's own state, never read back
// from Qt.
template <class T>
class Field {
public:
  using Notify = std::function<void()>;
  Field() = default;
  explicit Field(T initial, Notify on_set = {}) : m_value(std::move(initial)), m_on_set(std::move(on_set)) {}
  Field(const Field&) = delete;

  // Stores the value, then lets the owner mirror it (every time, also when unchanged).
  Field& operator=(const T& value) {
    m_value = value;
    if (m_on_set) m_on_set();
    return *this;
  }
  Field& operator=(const Field& other) { return *this = other.m_value; }

  operator const T&() const { return m_value; }
  const T& get() const { return m_value; }
  const T* operator->() const { return &m_value; }
  template <class U> Field& operator+=(const U& d) { return *this = T(m_value + d); }
  template <class U> Field& operator-=(const U& d) { return *this = T(m_value - d); }

  // For the owner: take a value that came from the widget itself (the user typed, the window
  // was resized) without mirroring it back.
  void set_quietly(T value) { m_value = std::move(value); }
  void on_set(Notify n) { m_on_set = std::move(n); }

private:
  T m_value{};
  Notify m_on_set;
};

}  // namespace platform
