// platform::LateForm: a window made on its first use, standing where the window's pointer stood.
// Light on purpose: headers that only name a window's global include this, not forms.h.
#pragma once

namespace platform {
template <class F>
void make_on_first_use(F*& slot);   // forms.h: through Application->CreateForm, then the hook

// Callers keep the window's name: `Form30->Edit1`, `Form30->ShowModal()` and passing `Form30` on
// make the window when it is not there yet. made() asks without making it.
template <class F>
class LateForm {
public:
  constexpr LateForm() = default;
  LateForm(const LateForm&) = delete;   // a copy would make a second window
  LateForm& operator=(const LateForm&) = delete;
  F* get() {
    if (!m_form) make_on_first_use(m_form);
    return m_form;
  }
  F* operator->() { return get(); }
  operator F*() { return get(); }
  F* made() const { return m_form; }
  // A test that makes the window itself, or drops it.
  LateForm& operator=(F* form) {
    m_form = form;
    return *this;
  }
  F*& slot() { return m_form; }

private:
  F* m_form = nullptr;
};
}  // namespace platform
