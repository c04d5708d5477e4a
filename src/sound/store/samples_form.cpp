// src/sound/store/samples_form.cpp: TForm31's sample family, position texts and caption.
#include "platform/std_controls.h"
#include "platform/streams.h"
#include "sound/form31.h"
#include "sound/store/samples.h"
#include "sound/store/texts.h"
#include "ui/lg.h"

// Connects the form to the sound namespace: these methods supply the streams, formats and globals,
// while the free functions do the sample access and text building. With a null stream the sample
// readers give 0 and the writers do nothing. GetUK reads the current sound through GetSndByte, and
// GetUKstring hands GetUK to the text builder as its sample reader.
int TForm31::GetSndByte(TStream* f, int chancount, int channum, int bytes, std::int64_t datastart, std::int64_t n) {
  return f ? sound::get_sample(*f, chancount, channum, bytes, datastart, n) : 0;
}

int TForm31::GetSndByteClip(TStream* f, int channum, std::int64_t n) {
  // A clipboard format that was never filled has 0 bits, so the check below answers 0 instead of
  // passing on a width of 0 bytes.
  const int bits = Unit31::waveclip.bitspersample;
  if (!f || (bits != 8 && bits != 16)) return 0;
  return sound::get_sample(*f, Unit31::waveclip.numchan, channum, bits / 8, 0, n);
}

int TForm31::GetSndByteM(TStream* f, int channum, int bytesper, double n) {
  return f ? sound::get_sample_at(*f, Unit31::numchan, channum, bytesper, 0, n) : 0;
}

int TForm31::GetSndByteClipM(TStream* f, int channum, double n) {
  const int bits = Unit31::waveclip.bitspersample;
  if (!f || (bits != 8 && bits != 16)) return 0;
  return sound::get_sample_at(*f, Unit31::waveclip.numchan, channum, bits / 8, 0, n);
}

void TForm31::SetSndByte(TStream* f, int chancount, int channum, int bytes, std::int64_t datastart, std::int64_t n,
                         int valu) {
  if (f) sound::set_sample(*f, chancount, channum, bytes, datastart, n, valu);
}

void TForm31::WriteSndByte(TStream* f, int bitsper, int valu) {
  if (f) sound::write_sample(*f, bitsper, valu);
}

int TForm31::LimitInt(int c, int mina, int maxa) { return sound::limit_int(c, mina, maxa); }

double TForm31::getnewlen(double shift, int olddiscr, int newdiscr) {
  return sound::length_factor(shift, olddiscr, newdiscr);
}

uk TForm31::GetUK(int chan, std::int64_t poss1, std::int64_t poss2) {
  uk r;
  // wasloaded is tested first because ftmpwav may be used only while it is true.
  if (!Unit31::wasloaded || !Unit31::ftmpwav) return r;
  const int bytes = Unit31::bitspersample / 8;
  r.u1 = GetSndByte(Unit31::ftmpwav, Unit31::numchan, chan, bytes, 0, poss1);
  r.u2 = GetSndByte(Unit31::ftmpwav, Unit31::numchan, chan, bytes, 0, poss2);
  r.k = r.u2 - r.u1;
  return r;
}

AnsiString TForm31::GetUKstring(std::int64_t poss1, std::int64_t poss2, int smode) {
  sound::PositionTextInput in;
  // The toggle's state is read from the panel's colour: anything but white counts as on.
  in.info = Panel28->Color != clWhite;
  in.numchan = Unit31::numchan;
  in.chan_choice = smode == 1 ? Unit31::curchan : Unit31::selchan;
  in.smp = ui::gr_text(873).str();
  // Both positions are the same frame, so u1 is the wanted sample and k is ignored.
  return AnsiString(sound::position_text(poss1, poss2, smode, in, [this](int ch, std::int64_t frame) {
    return GetUK(ch, frame, frame).u1;
  }));
}

AnsiString TForm31::GetMksTime(std::int64_t curp) { return AnsiString(sound::mks_time(curp, Unit31::discrfreq)); }

AnsiString TForm31::GetAddZero(const AnsiString& s, int neednum) { return AnsiString(sound::add_zero(s.str(), neednum)); }

AnsiString TForm31::SoundCaption() {
  // The channel text is chosen by arithmetic, 808 for mono and 809 for stereo, so those two
  // entries must stay adjacent.
  return Unit31::curfil + " (" + ui::gr_text(807 + Unit31::numchan) + " " + IntToStr(Unit31::discrfreq) +
         ui::gr_text(810) + " " + IntToStr(Unit31::bitspersample) + ui::gr_text(827) + ")";
}
