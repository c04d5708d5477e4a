// src/tools/taverin/templates.cpp: the built-in scripts, kept as text blocks and split into lines.
// Scripts and the tool rely on the function heads, the markup, the markers and the commands;
// the bodies avoid tabs so the editor's colouring sees every word.
#include "tools/taverin/templates.h"

#include <string_view>

namespace taverin {
namespace {

// Builds complete HTML pages, each holding a script, as lists of lines put together from constant
// text blocks. Both public functions join the pieces in one order: head, function library, start
// marker, sample code, then the end marker with the closing tags. A painting page gathers DIV
// markup in the global codestr, which flushcode puts on the page, and sends commands to the tool
// through the page title. A sound page fills the array snd, clips it, turns it into text and puts
// that on the clipboard.
constexpr std::string_view kHead = R"(<html>
<head>
<meta http-equiv="Content-Type" content="text/html; charset=windows-1251">
</head>
<body>
<div id="content">
<script type="text/javascript">)";

constexpr std::string_view kTail = R"(//code end
</script>
</div>
</body>
</html>)";

// The drawing library up to rgb; flushcode differs by template, cls and req follow it.
constexpr std::string_view kDrawLibrary = R"(function _fillrect(x, y, w, h, c) {
  codestr+='<div style="position:absolute; left:'+x+'px; top:'+y+'px; width:'+w+'px; height:'+h+'px; background-color:'+c+'; clip:rect(0,'+w+'px,'+h+'px,0);"><\/div>';
}

function fillrect(x1, y1, x2, y2, c) {
  _fillrect(x1, y1, x2-x1+1, y2-y1+1, c);
}

function _fillrecttrans(x, y, w, h, c, tr) {
  codestr+='<div style="position:absolute; left:'+x+'px; top:'+y+'px; width:'+w+'px; height:'+h+'px; background-color:'+c+'; clip:rect(0,'+w+'px,'+h+'px,0); filter: alpha(Opacity='+tr+'); opacity:'+(tr/100)+';"><\/div>';
}

function fillrecttrans(x1, y1, x2, y2, c, tr) {
  _fillrecttrans(x1, y1, x2-x1+1, y2-y1+1, c, tr);
}

function textout(t, x, y, c, f, s, w, styl) {
  codestr+='<div style="position:absolute; left:'+x+'px; top:'+y+'px; color:'+c+'; font-family:'+f+'; font-size:'+s+'px; font-weight:'+w+'; font-style:'+styl+';">'+t+'<\/div>';
}

function textouttrans(t, x, y, c, f, s, w, styl, tr) {
  codestr+='<div style="position:absolute; left:'+x+'px; top:'+y+'px; color:'+c+'; font-family:'+f+'; font-size:'+s+'px; font-weight:'+w+'; font-style:'+styl+'; filter: alpha(Opacity='+tr+'); opacity:'+(tr/100)+';">'+t+'<\/div>';
}

function textoutframe(t, x1, y1, x2, y2, c, f, s, w, styl, align) {
  codestr+='<div style="position:absolute; left:'+x1+'px; top:'+y1+'px; width:'+(Math.abs(x2-x1)+1)+'px; height:'+(Math.abs(y2-y1)+1)+'px; color:'+c+'; font-family:'+f+'; font-size:'+s+'px; font-weight:'+w+'; font-style:'+styl+'; text-align:'+align+';">'+t+'<\/div>';
}

function textoutframetrans(t, x1, y1, x2, y2, c, f, s, w, styl, align, tr) {
  codestr+='<div style="position:absolute; left:'+x1+'px; top:'+y1+'px; width:'+(Math.abs(x2-x1)+1)+'px; height:'+(Math.abs(y2-y1)+1)+'px; color:'+c+'; font-family:'+f+'; font-size:'+s+'px; font-weight:'+w+'; font-style:'+styl+'; text-align:'+align+'; filter: alpha(Opacity='+tr+'); opacity:'+(tr/100)+';">'+t+'<\/div>';
}

function imgout(iurl, x, y) {
  codestr+='<div style="position:absolute; left:'+x+'px; top:'+y+'px;"><img src="'+iurl+'"><\/div>';
}

function imgouttrans(iurl, x, y,tr) {
  codestr+='<div style="position:absolute; left:'+x+'px; top:'+y+'px; filter: alpha(Opacity='+tr+'); opacity:'+(tr/100)+';"><img src="'+iurl+'"><\/div>';
}

function imgoutframe(iurl, x1, y1, x2, y2, align) {
  codestr+='<div style="position:absolute; left:'+x1+'px; top:'+y1+'px; width:'+(Math.abs(x2-x1)+1)+'px; height:'+(Math.abs(y2-y1)+1)+'px; text-align:'+align+';"><img src="'+iurl+'"><\/div>';
}

function imgoutframetrans(iurl, x1, y1, x2, y2, align, tr) {
  codestr+='<div style="position:absolute; left:'+x1+'px; top:'+y1+'px; width:'+(Math.abs(x2-x1)+1)+'px; height:'+(Math.abs(y2-y1)+1)+'px; text-align:'+align+'; filter: alpha(Opacity='+tr+'); opacity:'+(tr/100)+';"><img src="'+iurl+'"><\/div>';
}

function setpixel(x,y,c) {
  _fillrect(x, y, 1, 1, c);
}

function rect(x1, y1, x2, y2, c, w) {
  line(x1, y1, x2, y1, c, w);
  line(x1, y1, x1, y2, c, w);
  line(x2, y1, x2, y2, c, w);
  line(x1, y2, x2, y2, c, w);
}

function line(x1, y1, x2, y2, c, w) {
  var dw=Math.floor(w/2);
  if ((x1==x2) && (y1==y2)) {
    _fillrect(x1-dw, y1-dw, w, w, c);
    return;
  }
  var sx=(x1<=x2) ? 1 : -1;
  var sy=(y1<=y2) ? 1 : -1;
  var cx, cy, first, last, prev;
  if (Math.abs(x2-x1)>Math.abs(y2-y1)) {
    first=x1;
    for (cx=x1; (sx>0) ? (cx<=x2) : (cx>=x2); cx+=sx) {
      cy=Math.floor((cx-x1)*(y2-y1)/(x2-x1)+y1);
      if ((cx!=x1) && (cy!=prev)) {
        _fillrect(Math.min(first, last)-dw, prev-dw, Math.abs(last-first)+w, w, c);
        first=cx;
      }
      prev=cy;
      last=cx;
    }
    _fillrect(Math.min(first, last)-dw, prev-dw, Math.abs(last-first)+w, w, c);
  } else {
    first=y1;
    for (cy=y1; (sy>0) ? (cy<=y2) : (cy>=y2); cy+=sy) {
      cx=Math.floor((cy-y1)*(x2-x1)/(y2-y1)+x1);
      if ((cy!=y1) && (cx!=prev)) {
        _fillrect(prev-dw, Math.min(first, last)-dw, w, Math.abs(last-first)+w, c);
        first=cy;
      }
      prev=cx;
      last=cy;
    }
    _fillrect(prev-dw, Math.min(first, last)-dw, w, Math.abs(last-first)+w, c);
  }
}

function spiralcircle(x1, y1, x2, y2, c, w, st) {
  var t;
  if (x1>x2) { t=x1; x1=x2; x2=t; }
  if (y1>y2) { t=y1; y1=y2; y2=t; }
  var cx=x1+0.5+(x2-x1)/2, cy=y1+0.5+(y2-y1)/2;
  var rx=Math.abs(x2-x1)/2, ry=Math.abs(y2-y1)/2;
  if (!(st>0)) st=1;
  var i=0, im, nx, ny, px=0, py=0;
  while (i<=720) {
    nx=Math.floor(cx+Math.cos(i*Math.PI/180)*rx);
    ny=Math.floor(cy-Math.sin(i*Math.PI/180)*ry);
    if (i>0) {
      im=i % 360;
      if (((im>45) && (im<135)) || ((im>225) && (im<315))) {
        if (nx!=px) line(px, py, nx, ny, c, w);
      } else {
        if (ny!=py) line(px, py, nx, ny, c, w);
      }
    }
    px=nx;
    py=ny;
    if (i>=360) break;
    i+=st;
  }
}

function fillcircle(x1, y1, x2, y2, c) {
  var t, i, d, r;
  if (x1>x2) { t=x1; x1=x2; x2=t; }
  if (y1>y2) { t=y1; y1=y2; y2=t; }
  var cx=x1+0.5+(x2-x1)/2, cy=y1+0.5+(y2-y1)/2;
  var rx=Math.abs(x2-x1)/2, ry=Math.abs(y2-y1)/2;
  if (Math.floor(ry)!=0) {
    for (i=0; i<=ry; i++) {
      d=Math.sqrt(rx*rx*(1-i*i/(ry*ry)));
      r=Math.floor(cy+i+0.2);
      fillrect(Math.floor(cx-d), r, Math.floor(cx+d), r, c);
      r=Math.floor(cy-i-0.2);
      fillrect(Math.floor(cx-d), r, Math.floor(cx+d), r, c);
    }
  }
  if (Math.floor(rx)!=0) {
    for (i=0; i<=rx; i++) {
      d=Math.sqrt(ry*ry*(1-i*i/(rx*rx)));
      r=Math.floor(cx+i+0.2);
      fillrect(r, Math.floor(cy-d), r, Math.floor(cy+d), c);
      r=Math.floor(cx-i-0.2);
      fillrect(r, Math.floor(cy-d), r, Math.floor(cy+d), c);
    }
  }
}

function circle(x1, y1, x2, y2, c, w) {
  var t, i, d;
  if (x1>x2) { t=x1; x1=x2; x2=t; }
  if (y1>y2) { t=y1; y1=y2; y2=t; }
  var cx=x1+0.5+(x2-x1)/2, cy=y1+0.5+(y2-y1)/2;
  var rx=Math.abs(x2-x1)/2, ry=Math.abs(y2-y1)/2;
  var dw=Math.floor(w/2);
  if (Math.floor(ry)!=0) {
    for (i=0; i<=ry; i++) {
      d=Math.sqrt(rx*rx*(1-i*i/(ry*ry)));
      _fillrect(Math.floor(cx+d-dw), Math.floor(cy+i+0.2-dw), w, w, c);
      _fillrect(Math.floor(cx-d-dw), Math.floor(cy+i+0.2-dw), w, w, c);
      _fillrect(Math.floor(cx+d-dw), Math.floor(cy-i-0.2-dw), w, w, c);
      _fillrect(Math.floor(cx-d-dw), Math.floor(cy-i-0.2-dw), w, w, c);
    }
  }
  if (Math.floor(rx)!=0) {
    for (i=0; i<=rx; i++) {
      d=Math.sqrt(ry*ry*(1-i*i/(rx*rx)));
      _fillrect(Math.floor(cx+i+0.2-dw), Math.floor(cy+d-dw), w, w, c);
      _fillrect(Math.floor(cx+i+0.2-dw), Math.floor(cy-d-dw), w, w, c);
      _fillrect(Math.floor(cx-i-0.2-dw), Math.floor(cy+d-dw), w, w, c);
      _fillrect(Math.floor(cx-i-0.2-dw), Math.floor(cy-d-dw), w, w, c);
    }
  }
}

function rgb(r,g,b) {
  var v=[Math.floor(r), Math.floor(g), Math.floor(b)], s='#', k, h;
  for (k=0; k<3; k++) {
    h=v[k].toString(16);
    if (h.length<2) h='0'+h;
    s+=h;
  }
  return s;
}
)";

// Replaces everything in the content DIV by codestr. The script element lies inside that DIV and
// goes with the first flush, but its functions and variables live on in the page, which lets
// timers keep drawing.
constexpr std::string_view kFlushInner = R"(function flushcode() {
  document.getElementById('content').innerHTML=codestr;
}
)";

// Writes codestr at the place the parser has reached, which suits a sample drawn while the page
// loads. After loading, document.write would start a new document, so the timed animation uses the
// other form. cls here drops markup not yet flushed and leaves what is already written.
constexpr std::string_view kFlushWrite = R"(function flushcode() {
  document.write(codestr);
}
)";

// cls empties codestr before the flush, so with the innerHTML form the page goes blank. req sets
// the title, which wb1TitleChange compares in upper case, so commands may be in small letters.
constexpr std::string_view kClsReq = R"(function cls() {
  codestr='';
  flushcode();
}

function req(s) {
  document.title=s;
}
)";

// wb1TitleChange reads 200 up to the blank, then expects h= right after it, which gives a view of
// 200 by 200. codestr has to exist before a drawing function appends to it.
constexpr std::string_view kStart = R"(req('setsize w=200 h=200');
codestr='';)";

constexpr std::string_view kEmptyCode = R"(cls();

flushcode();)";

// The picture sample up to the emoji, which only the modern template draws.
constexpr std::string_view kPictureA = R"(cls();
var i, g;
for (i=0; i<=100; i++) {
  g=255-1.5*i;
  rect(i, i, 200-i, 200-i, rgb(g, g, g), 1);
}
textout('Taverin', 4, 4, '#AAAAAA', 'Tahoma', 30, 'bold', 'italic');
textout('Taverin', 2, 2, '#555555', 'Tahoma', 30, 'bold', 'italic');
textout('Taverin', 0, 0, '#FFAA00', 'Tahoma', 30, 'bold', 'italic');
textoutframe('&lt;DIV&gt;', 9, 29, 194, 49, '#000000', 'Tahoma', 20, 'bold', 'normal', 'right');
textoutframe('&lt;DIV&gt;', 11, 29, 196, 49, '#000000', 'Tahoma', 20, 'bold', 'normal', 'right');
textoutframe('&lt;DIV&gt;', 10, 28, 195, 48, '#000000', 'Tahoma', 20, 'bold', 'normal', 'right');
textoutframe('&lt;DIV&gt;', 10, 30, 195, 50, '#77AA77', 'Tahoma', 20, 'bold', 'normal', 'right');)";

// Written as numeric character references, because the page's windows-1251 character set has no
// emoji.
constexpr std::string_view kPictureEmoji = R"(textout('&#128512;', 5, 80, '#000000', 'Segoe UI Emoji', 20, 'normal', 'normal');
textout('&#128570;', 170, 80, '#000000', 'Segoe UI Emoji', 20, 'normal', 'normal');)";

// Corners are inclusive: fillrect(50, 40, 65, 55) covers 16 by 16 pixels, as 65 - 50 + 1 = 16.
// Later shapes cover earlier ones, so each grey ring comes before its red one. The first
// spiralcircle gets step 0, which the library turns into 1 degree. rgb does not limit its parts,
// so the formulas must stay in 0..255: the largest red is 150 + 15 * 4 = 210.
constexpr std::string_view kPictureB = R"(for (i=0; i<=14; i+=2) setpixel(10+i, 40+i, '#FF0000');
rect(30, 40, 45, 55, '#6600FF', 1);
fillrect(50, 40, 65, 55, '#00AA00');
fillcircle(70, 40, 85, 55, '#DD0000');
fillcircle(73, 43, 78, 48, '#FF5555');
for (i=0; i<=3; i++) line(10+10*i, 60+10*i, 190-10*i, 60+10*i, rgb(48+20*i, 111+20*i, 160+20*i), 4-i);
for (i=0; i<=4; i++) {
  circle(5+40*i+i+1, 110+i+1, 30+40*i+i+1, 135+i+1, rgb(100, 100, 100), i+2);
  circle(5+40*i, 110, 30+40*i, 135, rgb(150+15*i, 0, 0), i+1);
}
for (i=0; i<=4; i++) spiralcircle(5+40*i, 150, 30+40*i, 175, rgb(0, 100+15*i, 0), 2, 25*i);
var py=190, ny;
for (i=1; i<=199; i++) {
  ny=Math.floor(190+8*Math.sin(2*Math.PI*i/30));
  line(i-1, py, i, ny, rgb(0, 0, 200), 1);
  py=ny;
}
flushcode();
)";

// saveframe runs half a delay after showframe, so the page has time to paint before its picture is
// asked for. With 10 frames, frame 1 has its circle at x 0..30 and reports pb 10; frame 10 has it
// at 162..192 and reports pb 100. Pass 11 draws and saves nothing, then makes curframe 12, which
// leads to the alert. The block stops inside the alert's quotes, where done_text follows.
constexpr std::string_view kAnimationA = R"(function showframe() {
  if (curframe<=framecount) {
    cls();
    circle((curframe-1)*18, 50, (curframe-1)*18+30, 80, '#FF0000', 1);
    flushcode();
    req('pb '+Math.floor(curframe*100/framecount));
  }
  setTimeout(saveframe, framedelay/2);
}

function saveframe() {
  if ((savingframes==1) && (curframe<=framecount)) req('savebmp '+curframe+'.bmp');
  curframe++;
  if (curframe<=framecount+1) {
    setTimeout(showframe, framedelay/2);
  } else {
    if (savingframes==1) alert(')";

// Closes the quotes left open by the block before. It ends in a line break and an empty line,
// since the start code is joined straight onto it.
constexpr std::string_view kAnimationB = R"(');
  }
}

)";

// The functions read these globals, so they are set before the first timer starts. A savingframes
// other than 1 plays the frames without files or alert. Frame 1 is due after 500 milliseconds,
// then one each 1000, and the alert at 11000.
constexpr std::string_view kAnimationC = R"(savingframes=1;
curframe=1;
framecount=10;
framedelay=1000;
setTimeout(showframe, framedelay/2);)";

// snd holds the channels side by side: channel k of moment i is at i * chans + k. cutsnd has to
// run before rendersnd, whose fixed digit counts need whole values in range. In 8 bits 128 is
// added: -128 gives 00, 0 gives 80, 127 gives ff. In 16 bits the low byte goes first: -2 becomes
// 65534, fffe, and is written feff. GetFreqA counts in half tones: -3 gives 440, 9 gives 880.
constexpr std::string_view kSoundLibrary = R"(function cutsnd() {
  var i, lo, hi;
  if (bits==8) { lo=-128; hi=127; }
  else if (bits==16) { lo=-32768; hi=32767; }
  else return;
  for (i=0; i<sndlen*chans; i++) {
    if (snd[i]<lo) snd[i]=lo;
    if (snd[i]>hi) snd[i]=hi;
  }
}

function rendersnd() {
  var i, k, v, h, parts=[];
  for (i=0; i<sndlen; i++) {
    for (k=0; k<chans; k++) {
      v=snd[i*chans+k];
      if (bits==8) {
        h=(128+v).toString(16);
        if (h.length<2) h='0'+h;
      } else {
        if (v<0) v=65536+v;
        h=v.toString(16);
        while (h.length<4) h='0'+h;
        h=h.substr(2, 2)+h.substr(0, 2);
      }
      parts.push(h);
    }
  }
  sndstr=freq+','+bits+','+chans+','+parts.join('');
}

function GetFreqA(offs) {
  return 440*Math.exp(((offs+3)/12)*Math.LN2);
}

function GetNoteA(offs) {
  return GetFreqA(offs)/freq;
}

function SecToNum(sec) {
  return Math.floor(sec*freq);
}

function sign(t) {
  if (t>0) return 1;
  if (t<0) return -1;
  return 0;
}

function squ(t) {
  return sign(Math.sin(t));
}

function tri(t) {
  var p2=2*Math.PI, ta=Math.abs(t), r;
  ta=ta-Math.floor(ta/p2)*p2;
  if (ta/p2<0.25) r=ta*2/Math.PI;
  else if (ta/p2<0.75) r=1-2*(ta-Math.PI/2)/Math.PI;
  else r=-1+(ta-3*Math.PI/2)/(Math.PI/2);
  return r*sign(t);
}
)";

// freq comes first, because SecToNum and GetNoteA use it: 2 seconds make 22050 samples. Factor 127
// with Math.floor yields whole values in -127..127, which fit 8 bits.
constexpr std::string_view kSoundMono = R"(freq=11025;
bits=8;
chans=1;
sndstr='';
sndlen=SecToNum(2);
snd = new Array(sndlen*chans);
var i;
for (i=0; i<sndlen; i++) snd[i]=Math.floor(127*Math.sin(2*Math.PI*i*GetNoteA(0)));)";

// sndlen counts moments, not values, so the array has 22050 * 2 = 44100 entries. Even places hold
// the first channel, odd ones the second, an octave higher: 12 half tones double the frequency.
constexpr std::string_view kSoundStereo = R"(freq=11025;
bits=8;
chans=2;
sndstr='';
sndlen=SecToNum(2);
snd = new Array(sndlen*chans);
var i;
for (i=0; i<sndlen; i++) {
  snd[i*2]=Math.floor(127*Math.sin(2*Math.PI*i*GetNoteA(0)));
  snd[i*2+1]=Math.floor(127*Math.sin(2*Math.PI*i*GetNoteA(12)));
})";

// setData has to come after rendersnd has filled sndstr and before it is emptied. The block stops
// inside the quotes of document.write, where done_text follows.
constexpr std::string_view kSoundEndA = R"(cutsnd();
rendersnd();
window.clipboardData.setData('Text', sndstr);
snd.length=0;
sndstr='';
var d = new Date();
document.write('<p>)";

constexpr std::string_view kSoundEndB = R"(<br>'+d.getMilliseconds()+'<\/p>');)";

// Appends the lines of block; a block that ends in a line break ends in an empty line.
void add(std::vector<std::string>& out, std::string_view block) {
  // Text of a, break, b, break gives three lines: a, b and an empty one. An empty block gives one
  // empty line.
  std::size_t from = 0;
  for (;;) {
    const std::size_t nl = block.find('\n', from);
    if (nl == std::string_view::npos) {
      out.emplace_back(block.substr(from));
      return;
    }
    out.emplace_back(block.substr(from, nl - from));
    from = nl + 1;
  }
}

}  // namespace

// Templates 1 and 3 share the picture. done_text is used by template 2 alone and must hold no
// single quote or line break, which would end the script's string early.
std::vector<std::string> div_script(int typ, const std::string& done_text) {
  std::vector<std::string> out;
  if (typ < 0 || typ > 3) return out;
  add(out, kHead);
  add(out, kDrawLibrary);
  add(out, typ == 3 ? kFlushWrite : kFlushInner);
  add(out, kClsReq);
  out.emplace_back("//code start");
  if (typ == 2) {
    // Joined into one text first, so that done_text stays on the alert's line; separate add calls
    // would split it off. kStart has no break at its end, hence the one added here.
    add(out, std::string(kAnimationA) + done_text + std::string(kAnimationB) + std::string(kStart) + "\n" +
                 std::string(kAnimationC));
  } else {
    add(out, kStart);
    if (typ == 0) {
      add(out, kEmptyCode);
    } else {
      add(out, kPictureA);
      if (typ == 1) add(out, kPictureEmoji);
      add(out, kPictureB);
    }
  }
  add(out, kTail);
  return out;
}

// done_text lands in a quoted string of the page's script, so it must hold no single quote or line
// break; markup in it is taken as HTML.
std::vector<std::string> wubra_script(int typ, const std::string& done_text) {
  std::vector<std::string> out;
  if (typ < 0 || typ > 1) return out;
  add(out, kHead);
  add(out, kSoundLibrary);
  out.emplace_back("//code start");
  add(out, typ == 0 ? kSoundMono : kSoundStereo);
  add(out, std::string(kSoundEndA) + done_text + std::string(kSoundEndB));
  add(out, kTail);
  return out;
}

}  // namespace taverin
