#!/usr/bin/python3
"""Generates every image and sound of driftblock.

Images go to assets/ and sounds to assets/Audio/. Everything is drawn or
synthesised from code with fixed seeds, and the encoders are run with fixed
settings (oggenc with a fixed serial number), so a rerun writes identical bytes.

Usage:  /usr/bin/python3 tools/gen_assets.py [--out DIR] [--only images|sounds]
"""

import argparse
import math
import os
import shutil
import subprocess
import sys
import tempfile
import wave

import numpy as np
from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageFont

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
# Text is drawn with the system's DejaVu Sans Bold (fonts-dejavu-core). The font is not copied
# into the pictures' sources; it comes under its own licence (Bitstream Vera, with DejaVu's changes
# in the public domain), and the pictures made with it are under the game's MIT licence.
FONT_PATH = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"

# The window draws the 480 x 320 content area at scale 2, so images carry two
# pixels per content unit. Shapes are drawn larger still and box-filtered down,
# which gives clean anti-aliased edges.
SCALE = 2

# ---------------------------------------------------------------------------
# Palette (RGB, 0..255). Cyan matches the heads-up text colour (0, 0.7, 0.9).
# ---------------------------------------------------------------------------
NAVY_DEEP = (5, 10, 26)
NAVY = (11, 22, 48)
NAVY_MID = (18, 36, 74)
NAVY_LIGHT = (30, 56, 104)
CYAN = (0, 179, 230)
CYAN_LIGHT = (120, 226, 255)
CYAN_DARK = (0, 104, 148)
TEAL = (0, 178, 160)
GREEN = (64, 200, 84)
GREEN_LIGHT = (178, 255, 170)
GREEN_DARK = (22, 112, 46)
BLUE = (44, 112, 232)
BLUE_LIGHT = (132, 186, 255)
BLUE_DARK = (22, 60, 150)
INDIGO = (92, 84, 220)
ORANGE = (255, 142, 28)
ORANGE_LIGHT = (255, 206, 122)
ORANGE_DARK = (196, 80, 8)
RED = (226, 44, 56)
RED_LIGHT = (255, 128, 120)
RED_DARK = (110, 12, 24)
YELLOW = (255, 214, 40)
GOLD = (255, 190, 40)
WHITE = (255, 255, 255)
SLATE = (74, 88, 116)


def mix(a, b, t):
    """Colour between a (t=0) and b (t=1)."""
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def tint(c, t):
    return mix(c, WHITE, t)


def shade(c, f):
    return tuple(int(round(v * f)) for v in c[:3])


# ---------------------------------------------------------------------------
# Drawing helpers. All coordinates are in content units.
# ---------------------------------------------------------------------------
_font_cache = {}


def font_px(px):
    px = max(1, int(round(px)))
    if px not in _font_cache:
        _font_cache[px] = ImageFont.truetype(FONT_PATH, px)
    return _font_cache[px]


def text_width(s, size):
    """Width of s in content units at the given font size (units)."""
    return font_px(400).getlength(s) * size / 400.0


def fit_size(s, size, max_w):
    while text_width(s, size) > max_w and size > 4:
        size *= 0.97
    return size


def wrap(s, size, max_w):
    lines, cur = [], ""
    for word in s.split():
        trial = (cur + " " + word).strip()
        if cur and text_width(trial, size) > max_w:
            lines.append(cur)
            cur = word
        else:
            cur = trial
    if cur:
        lines.append(cur)
    return lines


class Canvas:
    def __init__(self, w, h, ss=4, bg=None):
        self.w, self.h = w, h
        self.k = SCALE * ss
        self.size = (int(round(w * self.k)), int(round(h * self.k)))
        self.img = Image.new("RGBA", self.size, (0, 0, 0, 0) if bg is None else tuple(bg[:3]) + (255,))

    # geometry -------------------------------------------------------------
    def pt(self, x, y):
        return (x * self.k, y * self.k)

    def pts(self, points):
        return [(x * self.k, y * self.k) for x, y in points]

    def box(self, x0, y0, x1, y1):
        return [x0 * self.k, y0 * self.k, x1 * self.k - 1, y1 * self.k - 1]

    # masks ----------------------------------------------------------------
    def mask(self):
        return Image.new("L", self.size, 0)

    def rrect(self, x0, y0, x1, y1, r, outline=None):
        m = self.mask()
        d = ImageDraw.Draw(m)
        if outline is None:
            d.rounded_rectangle(self.box(x0, y0, x1, y1), radius=r * self.k, fill=255)
        else:
            d.rounded_rectangle(self.box(x0, y0, x1, y1), radius=r * self.k, outline=255,
                                width=max(1, int(round(outline * self.k))))
        return m

    def rect(self, x0, y0, x1, y1):
        m = self.mask()
        ImageDraw.Draw(m).rectangle(self.box(x0, y0, x1, y1), fill=255)
        return m

    def ellipse(self, x0, y0, x1, y1, outline=None):
        m = self.mask()
        d = ImageDraw.Draw(m)
        if outline is None:
            d.ellipse(self.box(x0, y0, x1, y1), fill=255)
        else:
            d.ellipse(self.box(x0, y0, x1, y1), outline=255, width=max(1, int(round(outline * self.k))))
        return m

    def circle(self, cx, cy, r, outline=None):
        return self.ellipse(cx - r, cy - r, cx + r, cy + r, outline)

    def poly(self, points):
        m = self.mask()
        ImageDraw.Draw(m).polygon(self.pts(points), fill=255)
        return m

    def lines(self, points, width, round_caps=True):
        m = self.mask()
        d = ImageDraw.Draw(m)
        wpx = max(1, int(round(width * self.k)))
        d.line(self.pts(points), fill=255, width=wpx, joint="curve")
        if round_caps:
            r = width / 2
            for x, y in (points[0], points[-1]):
                d.ellipse(self.box(x - r, y - r, x + r, y + r), fill=255)
        return m

    def arc(self, cx, cy, r, a0, a1, width):
        """Arc of a circle; angles in degrees clockwise from 3 o'clock."""
        m = self.mask()
        d = ImageDraw.Draw(m)
        d.arc(self.box(cx - r, cy - r, cx + r, cy + r), a0, a1, fill=255,
              width=max(1, int(round(width * self.k))))
        for a in (a0, a1):  # round the ends
            x = cx + r * math.cos(math.radians(a)) - 0 * width
            y = cy + r * math.sin(math.radians(a))
            rr = width / 2
            xo = -math.cos(math.radians(a)) * width / 2
            yo = -math.sin(math.radians(a)) * width / 2
            d.ellipse(self.box(x + xo - rr, y + yo - rr, x + xo + rr, y + yo + rr), fill=255)
        return m

    def text(self, x, y, s, size, anchor="mm", stroke=0):
        m = self.mask()
        d = ImageDraw.Draw(m)
        d.text(self.pt(x, y), s, font=font_px(size * self.k), fill=255, anchor=anchor,
               stroke_width=int(round(stroke * self.k)), stroke_fill=255)
        return m

    def text_rot180(self, x, y, s, size, stroke=0):
        """Text centred at (x, y) and turned upside down."""
        fnt = font_px(size * self.k)
        l, t, r, b = fnt.getbbox(s, anchor="mm", stroke_width=int(round(stroke * self.k)))
        pad = int(2 * self.k)
        tw, th = int(r - l) + 2 * pad, int(b - t) + 2 * pad
        small = Image.new("L", (tw, th), 0)
        ImageDraw.Draw(small).text((tw / 2, th / 2), s, font=fnt, fill=255, anchor="mm",
                                   stroke_width=int(round(stroke * self.k)), stroke_fill=255)
        small = small.rotate(180)
        m = self.mask()
        m.paste(small, (int(round(x * self.k - tw / 2)), int(round(y * self.k - th / 2))))
        return m

    # mask operations ------------------------------------------------------
    def shift(self, m, dx, dy):
        out = self.mask()
        out.paste(m, (int(round(dx * self.k)), int(round(dy * self.k))))
        return out

    def blur(self, m, r):
        return m.filter(ImageFilter.GaussianBlur(r * self.k))

    @staticmethod
    def inter(a, b):
        return ImageChops.multiply(a, b)

    @staticmethod
    def union(a, b):
        return ImageChops.lighter(a, b)

    @staticmethod
    def minus(a, b):
        return ImageChops.subtract(a, b)

    @staticmethod
    def scale_mask(m, f):
        return m.point(lambda v: int(round(v * f)))

    # painting -------------------------------------------------------------
    def fill(self, mask, color, opacity=1.0):
        alpha = 255 if len(color) < 4 else color[3]
        layer = Image.new("RGBA", self.size, tuple(color[:3]) + (255,))
        f = opacity * alpha / 255.0
        layer.putalpha(mask if f >= 0.999 else self.scale_mask(mask, f))
        self.img.alpha_composite(layer)

    def paint(self, src, mask, opacity=1.0):
        """Composite the RGBA image src through mask."""
        a = np.asarray(src.getchannel("A"), dtype=np.float32)
        a *= np.asarray(mask, dtype=np.float32) * (opacity / 255.0)
        layer = src.copy()
        layer.putalpha(Image.fromarray(np.clip(a + 0.5, 0, 255).astype(np.uint8)))
        self.img.alpha_composite(layer)

    def vgrad(self, stops, y0=0.0, y1=None):
        """Vertical gradient image; stops are (position 0..1, colour) pairs over y0..y1."""
        return self._grad(stops, y0, self.h if y1 is None else y1, axis=0)

    def hgrad(self, stops, x0=0.0, x1=None):
        return self._grad(stops, x0, self.w if x1 is None else x1, axis=1)

    def _grad(self, stops, a0, a1, axis):
        n = self.size[1] if axis == 0 else self.size[0]
        pos = (np.arange(n) + 0.5) / self.k
        t = np.clip((pos - a0) / max(1e-6, (a1 - a0)), 0, 1)
        xs = [s[0] for s in stops]
        cols = []
        for ch in range(4):
            vals = [(s[1][ch] if ch < len(s[1]) else 255) for s in stops]
            cols.append(np.interp(t, xs, vals))
        line = np.stack(cols, axis=-1).astype(np.float32)
        if axis == 0:
            arr = np.broadcast_to(line[:, None, :], (self.size[1], self.size[0], 4))
        else:
            arr = np.broadcast_to(line[None, :, :], (self.size[1], self.size[0], 4))
        return Image.fromarray(np.clip(arr + 0.5, 0, 255).astype(np.uint8), "RGBA")

    def rgrad(self, cx, cy, r, stops, sy=1.0):
        """Radial gradient image about (cx, cy) with radius r (units)."""
        ys = ((np.arange(self.size[1]) + 0.5) / self.k - cy) / sy
        xs = (np.arange(self.size[0]) + 0.5) / self.k - cx
        d = np.sqrt(ys[:, None] ** 2 + xs[None, :] ** 2) / r
        d = np.clip(d, 0, 1)
        xsn = [s[0] for s in stops]
        chans = []
        for ch in range(4):
            vals = [(s[1][ch] if ch < len(s[1]) else 255) for s in stops]
            chans.append(np.interp(d, xsn, vals))
        arr = np.stack(chans, axis=-1)
        return Image.fromarray(np.clip(arr + 0.5, 0, 255).astype(np.uint8), "RGBA")

    def glow(self, mask, color, radius, opacity=1.0):
        self.fill(self.blur(mask, radius), color, opacity)

    def shadow(self, mask, dx, dy, radius, opacity=0.5, color=(0, 0, 0)):
        self.fill(self.blur(self.shift(mask, dx, dy), radius), color, opacity)

    def inner_shadow(self, mask, dx, dy, radius, opacity=0.6, color=(0, 0, 0)):
        edge = self.minus(mask, self.shift(mask, dx, dy))
        self.fill(self.inter(self.blur(edge, radius), mask), color, opacity)

    def save(self, path, opaque=False):
        out = self.img.resize((int(round(self.w * SCALE)), int(round(self.h * SCALE))), Image.BOX)
        if opaque:
            bg = Image.new("RGBA", out.size, (0, 0, 0, 255))
            bg.alpha_composite(out)
            out = bg.convert("RGB")
        out.save(path, optimize=True)


def rot_points(cx, cy, points, deg):
    a = math.radians(deg)
    ca, sa = math.cos(a), math.sin(a)
    return [(cx + x * ca - y * sa, cy + x * sa + y * ca) for x, y in points]


def rot_rect(cx, cy, w, h, deg):
    return rot_points(cx, cy, [(-w / 2, -h / 2), (w / 2, -h / 2), (w / 2, h / 2), (-w / 2, h / 2)], deg)


def gradient_text(c, x, y, s, size, top, bottom, anchor="mm", glow=None, glow_r=4.0,
                  outline=None, outline_w=1.2, shadow=True):
    """Big title text: soft glow, dark drop shadow, outline and a vertical gradient fill."""
    m = c.text(x, y, s, size, anchor)
    bb = m.getbbox() or (0, 0, 1, 1)
    y0, y1 = bb[1] / c.k, bb[3] / c.k
    if glow is not None:
        c.glow(m, glow, glow_r, 0.9)
    if shadow:
        c.shadow(m, 0, size * 0.06, size * 0.03, 0.6)
    if outline is not None:
        c.fill(c.text(x, y, s, size, anchor, stroke=outline_w), outline)
    c.paint(c.vgrad([(0, top), (1, bottom)], y0, y1), m)
    return m


def plain_text(c, x, y, s, size, color=WHITE, anchor="mm", shadow=0.55):
    m = c.text(x, y, s, size, anchor)
    if shadow:
        c.shadow(m, 0, max(0.5, size * 0.07), max(0.4, size * 0.05), shadow)
    c.fill(m, color)
    return m


# ---------------------------------------------------------------------------
# Icons, drawn into a canvas at (cx, cy) with overall size s (units).
# ---------------------------------------------------------------------------
def icon_play(c, cx, cy, s, color):
    c.fill(c.poly([(cx - 0.36 * s, cy - 0.46 * s), (cx + 0.5 * s, cy), (cx - 0.36 * s, cy + 0.46 * s)]), color)


def almond(c, cx, cy, w, h):
    """Masks of an eye outline: the almond shape and the radius of its arcs."""
    half, sag = w / 2, h / 2
    r = (half * half + sag * sag) / (2 * sag)
    low = c.circle(cx, cy - r + sag, r)   # its lower edge is the eye's lower lid
    up = c.circle(cx, cy + r - sag, r)    # its upper edge is the eye's upper lid
    return c.inter(low, up), r


def icon_eye_open(c, cx, cy, s, color, iris):
    w, h = s, s * 0.56
    shape, r = almond(c, cx, cy, w, h)
    outline_m, _ = almond(c, cx, cy, w + s * 0.16, h + s * 0.16)
    c.fill(outline_m, color)
    c.fill(shape, shade(iris, 0.35))
    c.fill(c.inter(c.circle(cx, cy, h * 0.42), shape), iris)
    c.fill(c.inter(c.circle(cx, cy, h * 0.2), shape), shade(iris, 0.2))
    c.fill(c.circle(cx + h * 0.13, cy - h * 0.14, h * 0.08), WHITE, 0.9)


def icon_eye_closed(c, cx, cy, s, color):
    w, h = s, s * 0.56
    half, sag = w / 2, h / 2
    r = (half * half + sag * sag) / (2 * sag)
    ccy = cy - r + sag - h * 0.15   # centre of the circle whose lower edge is the closed lid
    span = math.degrees(math.asin(min(1.0, half / r)))
    lw = s * 0.11
    c.fill(c.arc(cx, ccy, r, 90 - span, 90 + span, lw), color)
    for a in (-0.62, -0.2, 0.2, 0.62):
        ang = math.radians(90 + a * span)
        x0, y0 = cx + r * math.cos(ang), ccy + r * math.sin(ang)
        x1, y1 = cx + (r + s * 0.2) * math.cos(ang), ccy + (r + s * 0.2) * math.sin(ang)
        c.fill(c.lines([(x0, y0), (x1, y1)], lw * 0.8), color)


def icon_bars(c, cx, cy, s, color):
    bw = s * 0.22
    for i, hgt in enumerate((0.45, 0.72, 1.0)):
        x = cx - s * 0.38 + i * s * 0.3
        c.fill(c.rrect(x, cy + s * 0.5 - s * hgt, x + bw, cy + s * 0.5, bw * 0.25), color)


def icon_question(c, cx, cy, s, color):
    c.fill(c.circle(cx, cy, s * 0.5, outline=s * 0.11), color)
    c.fill(c.text(cx, cy + s * 0.03, "?", s * 0.72), color)


def icon_info(c, cx, cy, s, color):
    c.fill(c.circle(cx, cy, s * 0.5, outline=s * 0.11), color)
    c.fill(c.text(cx, cy + s * 0.03, "i", s * 0.72), color)


def icon_home(c, cx, cy, s, color):
    roof = c.poly([(cx - 0.5 * s, cy - 0.02 * s), (cx, cy - 0.46 * s), (cx + 0.5 * s, cy - 0.02 * s),
                   (cx + 0.4 * s, cy + 0.06 * s), (cx, cy - 0.31 * s), (cx - 0.4 * s, cy + 0.06 * s)])
    chimney = c.rect(cx + 0.2 * s, cy - 0.42 * s, cx + 0.32 * s, cy - 0.16 * s)
    body = c.poly([(cx - 0.32 * s, cy - 0.02 * s), (cx, cy - 0.26 * s), (cx + 0.32 * s, cy - 0.02 * s),
                   (cx + 0.32 * s, cy + 0.44 * s), (cx - 0.32 * s, cy + 0.44 * s)])
    door = c.rrect(cx - 0.09 * s, cy + 0.14 * s, cx + 0.09 * s, cy + 0.46 * s, 0.04 * s)
    c.fill(c.union(c.union(roof, chimney), c.minus(body, door)), color)


def icon_speaker(c, cx, cy, s, color):
    c.fill(c.rrect(cx - 0.5 * s, cy - 0.17 * s, cx - 0.2 * s, cy + 0.17 * s, 0.04 * s), color)
    c.fill(c.poly([(cx - 0.26 * s, cy - 0.17 * s), (cx + 0.06 * s, cy - 0.46 * s),
                   (cx + 0.06 * s, cy + 0.46 * s), (cx - 0.26 * s, cy + 0.17 * s)]), color)


def icon_block(c, cx, cy, s):
    """The player block in miniature."""
    c.fill(c.rrect(cx - s / 2, cy - s / 2, cx + s / 2, cy + s / 2, s * 0.14), GREEN_LIGHT)
    c.fill(c.rrect(cx - s * 0.38, cy - s * 0.38, cx + s * 0.42, cy + s * 0.42, s * 0.1), GREEN)
    c.fill(c.rrect(cx - s * 0.38, cy + s * 0.1, cx + s * 0.42, cy + s * 0.42, s * 0.1), GREEN_DARK, 0.5)


def icon_spike(c, cx, cy, s, deg=0):
    pts = rot_points(cx, cy, [(0, -s / 2), (s / 2, s / 2), (-s / 2, s / 2)], deg)
    c.fill(c.poly(pts), ORANGE)
    half = rot_points(cx, cy, [(0, -s / 2), (s / 2, s / 2), (0, s / 2)], deg)
    c.fill(c.poly(half), ORANGE_DARK, 0.55)


def icon_slab(c, x0, y0, x1, y1):
    c.fill(c.rect(x0, y0, x1, y1), BLUE)
    c.fill(c.rect(x0, y0, x1, y0 + (y1 - y0) * 0.25), BLUE_LIGHT)
    c.fill(c.rect(x0, y1 - (y1 - y0) * 0.18, x1, y1), BLUE_DARK)


# ---------------------------------------------------------------------------
# Buttons
# ---------------------------------------------------------------------------
def button_body(c, x0, y0, w, h, r, base, pressed):
    """A raised rounded button, or the same button pressed in.

    The raised button stands on a darker lip; pressed, the face sinks onto the
    lip (moves down by the lip's depth), darkens and gets an inner shadow.
    Returns (centre y of the face, colour factor for the face's content).
    """
    depth = max(2.0, h * 0.085)
    if not pressed:
        c.fill(c.rrect(x0, y0 + depth, x0 + w, y0 + h, r), shade(base, 0.42))
        face_y0, face_y1 = y0, y0 + h - depth
        face = c.rrect(x0, face_y0, x0 + w, face_y1, r)
        c.paint(c.vgrad([(0, tint(base, 0.38)), (0.55, base), (1, shade(base, 0.82))], face_y0, face_y1), face)
        gloss = c.inter(face, c.rrect(x0 + 1.5, face_y0 + 1.2, x0 + w - 1.5, face_y0 + (face_y1 - face_y0) * 0.48,
                                      max(1, r - 1.5)))
        c.paint(c.vgrad([(0, (255, 255, 255, 110)), (1, (255, 255, 255, 18))], face_y0, face_y0 + (face_y1 - face_y0) * 0.5),
                gloss)
        c.fill(c.inter(c.rrect(x0, face_y0, x0 + w, face_y1, r, outline=1.0), face), shade(base, 0.5), 0.9)
        return (face_y0 + face_y1) / 2, 1.0
    face_y0, face_y1 = y0 + depth, y0 + h
    face = c.rrect(x0, face_y0, x0 + w, face_y1, r)
    c.paint(c.vgrad([(0, shade(base, 0.55)), (1, shade(base, 0.72))], face_y0, face_y1), face)
    c.inner_shadow(face, 0, h * 0.14, h * 0.07, 0.75)
    c.inner_shadow(face, h * 0.05, 0, h * 0.04, 0.35)
    c.fill(c.inter(c.rrect(x0, face_y0, x0 + w, face_y1, r, outline=1.0), face), shade(base, 0.35), 0.9)
    return (face_y0 + face_y1) / 2, 0.82


def text_button(path, w, h, label, base, pressed, icon=None, size=None):
    c = Canvas(w, h)
    cy, dim = button_body(c, 0, 0, w, h, min(h * 0.32, 14), base, pressed)
    size = size or h * 0.44
    fg = shade(WHITE, dim)
    label_x = w / 2
    if icon is not None:
        s = h * 0.42
        ix = h * 0.62
        icon_mask_canvas = Canvas(w, h)
        icon(icon_mask_canvas, ix, cy, s, fg)
        c.shadow(icon_mask_canvas.img.getchannel("A"), 0, 1, 0.8, 0.45)
        c.img.alpha_composite(icon_mask_canvas.img)
        label_x = (ix + s * 0.7 + w - h * 0.35) / 2
    size = fit_size(label, size, w - 2 * h * 0.35 - (h * 0.9 if icon else 0))
    m = c.text(label_x, cy + size * 0.02, label, size)
    c.shadow(m, 0, size * 0.08, size * 0.05, 0.6)
    c.fill(c.text(label_x, cy + size * 0.02, label, size, stroke=size * 0.06), shade(base, 0.4 * dim), 0.7)
    c.fill(m, fg)
    c.save(path)


def menu_icon_eye(c, cx, cy, s, color):
    icon_eye_closed(c, cx, cy - s * 0.1, s * 1.15, color)


def icon_button(path, w, label, base, pressed, draw_icon):
    """Square icon button with an optional small label under the icon."""
    c = Canvas(w, w)
    cy, dim = button_body(c, 0, 0, w, w, w * 0.22, base, pressed)
    fg = shade(WHITE, dim)
    face_h = w - max(2.0, w * 0.085)
    layer = Canvas(w, w)
    if label:
        icy = cy - face_h * 0.13
        draw_icon(layer, w / 2, icy, face_h * 0.5, fg)
    else:
        draw_icon(layer, w / 2, cy, face_h * 0.56, fg)
    c.shadow(layer.img.getchannel("A"), 0, w * 0.015, w * 0.015, 0.45)
    c.img.alpha_composite(layer.img)
    if label:
        size = fit_size(label, face_h * 0.2, w * 0.8)
        m = c.text(w / 2, cy + face_h * 0.3, label, size)
        c.shadow(m, 0, size * 0.08, size * 0.05, 0.6)
        c.fill(m, fg)
    c.save(path)


def sound_button(path, on):
    w = 60
    c = Canvas(w, w)
    base = CYAN if on else SLATE
    # a round button standing on a darker lip
    c.fill(c.circle(w / 2, w / 2 + 2.2, w / 2 - 2.2), shade(base, 0.42))
    face = c.circle(w / 2, w / 2 - 0.2, w / 2 - 2.2)
    c.paint(c.rgrad(w / 2 - 6, w / 2 - 10, 34, [(0, tint(base, 0.45)), (0.6, base), (1, shade(base, 0.78))]), face)
    c.fill(c.inter(c.circle(w / 2, w / 2 - 0.2, w / 2 - 2.2, outline=1.0), face), shade(base, 0.5))
    gloss = c.inter(face, c.ellipse(w / 2 - 18, 5, w / 2 + 18, 24))
    c.paint(c.vgrad([(0, (255, 255, 255, 95)), (1, (255, 255, 255, 0))], 5, 24), gloss)
    layer = Canvas(w, w)
    cx, cy = w / 2 - 5, w / 2 - 0.2
    icon_speaker(layer, cx, cy, 26, WHITE)
    if on:
        for r in (9.5, 15.5):
            layer.fill(layer.arc(cx + 2, cy, r, -48, 48, 3.2), WHITE)
    else:
        cross = layer.union(layer.lines([(cx + 8, cy - 6.5), (cx + 20, cy + 6.5)], 4.2),
                            layer.lines([(cx + 8, cy + 6.5), (cx + 20, cy - 6.5)], 4.2))
        layer.fill(cross, (255, 92, 92))
    c.shadow(layer.img.getchannel("A"), 0, 1.0, 0.9, 0.45)
    c.img.alpha_composite(layer.img)
    c.save(path)


# ---------------------------------------------------------------------------
# Shared backdrop pieces
# ---------------------------------------------------------------------------
def navy_backdrop(c, top=NAVY_MID, bottom=NAVY_DEEP, grid=True, seed=1):
    c.paint(c.vgrad([(0, top), (1, bottom)]), c.rect(0, 0, c.w, c.h))
    if grid:
        g = c.mask()
        d = ImageDraw.Draw(g)
        step = 24
        for x in range(0, int(c.w) + 1, step):
            d.line([c.pt(x, 0), c.pt(x, c.h)], fill=255, width=max(1, int(0.5 * c.k)))
        for y in range(0, int(c.h) + 1, step):
            d.line([c.pt(0, y), c.pt(c.w, y)], fill=255, width=max(1, int(0.5 * c.k)))
        c.fill(g, CYAN, 0.045)
    # vignette
    c.paint(c.rgrad(c.w / 2, c.h / 2, c.w * 0.75, [(0, (0, 0, 0, 0)), (0.6, (0, 0, 0, 0)), (1, (0, 0, 0, 150))],
                    sy=c.h / c.w), c.rect(0, 0, c.w, c.h))
    rng = np.random.RandomState(seed)
    for _ in range(60):
        x, y = rng.uniform(0, c.w), rng.uniform(0, c.h)
        r = rng.uniform(0.3, 0.9)
        c.fill(c.circle(x, y, r), CYAN_LIGHT, rng.uniform(0.08, 0.3))


def drifting_shape(c, kind, cx, cy, size, deg, opacity, trail=0.0):
    """A level object floating in a backdrop, with a faint motion trail above it."""
    layer = Canvas(c.w, c.h, ss=c.k // SCALE)
    if kind == "block":
        pts = rot_rect(cx, cy, size, size, deg)
        layer.fill(layer.poly(pts), GREEN)
        layer.fill(layer.poly(rot_rect(cx, cy, size * 0.7, size * 0.7, deg)), GREEN_LIGHT, 0.35)
    elif kind == "slab":
        pts = rot_rect(cx, cy, size * 3.2, size * 0.55, deg)
        layer.fill(layer.poly(pts), BLUE)
        top = rot_points(cx, cy, [(-size * 1.6, -size * 0.275), (size * 1.6, -size * 0.275),
                                  (size * 1.6, -size * 0.12), (-size * 1.6, -size * 0.12)], deg)
        layer.fill(layer.poly(top), BLUE_LIGHT)
    elif kind == "spike":
        icon_spike(layer, cx, cy, size, deg)
    elif kind == "killer":
        pts = rot_rect(cx, cy, size * 1.8, size * 0.8, deg)
        layer.fill(layer.poly(pts), RED)
        layer.fill(layer.poly(rot_rect(cx, cy, size * 1.5, size * 0.5, deg)), RED_DARK, 0.5)
    elif kind == "disc":
        layer.fill(layer.circle(cx, cy, size / 2), BLUE)
        layer.fill(layer.circle(cx - size * 0.1, cy - size * 0.1, size * 0.3), BLUE_LIGHT, 0.5)
    if trail > 0:
        tr = layer.img.getchannel("A")
        for i in range(1, 6):
            c.fill(c.shift(tr, 0, -trail * i / 5.0), CYAN, 0.05 * (6 - i) / 5.0)
    c.img.alpha_composite(Image.blend(Image.new("RGBA", c.size, (0, 0, 0, 0)), layer.img, opacity))


# ---------------------------------------------------------------------------
# Menu
# ---------------------------------------------------------------------------
def make_menu_background(out):
    c = Canvas(480, 320, ss=2)
    navy_backdrop(c, seed=11)
    # light from behind the title
    c.paint(c.rgrad(240, 60, 230, [(0, CYAN + (70,)), (1, CYAN + (0,))], sy=0.45), c.rect(0, 0, 480, 320))
    # level objects drifting around the title, all above the buttons
    for kind, x, y, s, deg, op, tr in [
        ("slab", 44, 40, 14, -8, 0.55, 18), ("spike", 112, 118, 12, 12, 0.6, 14),
        ("block", 458, 24, 10, 18, 0.6, 14), ("slab", 440, 118, 12, 6, 0.5, 16),
        ("disc", 26, 110, 18, 0, 0.45, 14), ("killer", 360, 126, 12, -10, 0.5, 12),
        ("spike", 466, 76, 9, -20, 0.45, 10), ("block", 80, 82, 9, -14, 0.5, 12),
        ("slab", 170, 136, 8, 4, 0.35, 10), ("disc", 300, 138, 10, 0, 0.35, 10),
    ]:
        drifting_shape(c, kind, x, y, s, deg, min(0.85, op * 1.3), tr)
    size = fit_size("driftblock", 64, 380)
    gradient_text(c, 240, 64, "driftblock", size, WHITE, CYAN_LIGHT, glow=CYAN, glow_r=7,
                  outline=CYAN_DARK, outline_w=1.6)
    # the player block dotting the title
    icon_block(c, 240 + text_width("driftblock", size) / 2 + 14, 44, 13)
    tag = "dodge · drift · climb"
    m = c.text(240, 110, tag, 12)
    c.fill(m, CYAN, 0.85)
    line = c.hgrad([(0, CYAN + (0,)), (0.5, CYAN + (200,)), (1, CYAN + (0,))], 90, 390)
    c.paint(line, c.rect(90, 124, 390, 125.2))
    c.save(os.path.join(out, "background2.png"), opaque=True)


def make_menu_buttons(out):
    buttons = [
        ("playNowButton.png", "playNow2Button.png", "PLAY", GREEN, icon_play),
        ("blindButton.png", "blind2Button.png", "BLIND", INDIGO, menu_icon_eye),
        ("statsButton.png", "stats2Button.png", "STATS", CYAN, icon_bars),
        ("howToButton.png", "howTo2Button.png", "HOW TO", TEAL, icon_question),
        ("aboutButton.png", "about2Button.png", "ABOUT", CYAN_DARK, icon_info),
    ]
    for normal, pressed, label, base, icon in buttons:
        text_button(os.path.join(out, normal), 175, 40, label, base, False, icon)
        text_button(os.path.join(out, pressed), 175, 40, label, base, True, icon)
    sound_button(os.path.join(out, "soundOn.png"), True)
    sound_button(os.path.join(out, "soundOff.png"), False)


# ---------------------------------------------------------------------------
# Level
# ---------------------------------------------------------------------------
def side_panel(path, accent, hints):
    """A side panel 90 x 380. Its inner face is the left edge (x 0).

    The panel is shown at both screen edges: as it is on the right and turned
    by 180 degrees on the left, and a different stretch of it is on screen on
    each side. `hints` lists what to draw in each visible stretch.
    """
    w, h = 90, 380
    c = Canvas(w, h)
    body = c.rrect(0, 0, w + 12, h, 7)
    c.paint(c.hgrad([(0, NAVY_LIGHT), (0.5, NAVY_MID), (1, NAVY)], 0, w), body)
    # subtle diagonal grain
    g = c.mask()
    d = ImageDraw.Draw(g)
    for i in range(-40, 60):
        x = i * 10
        d.line([c.pt(x, 0), c.pt(x + 60, h)], fill=255, width=max(1, int(1.2 * c.k)))
    c.fill(c.inter(g, body), WHITE, 0.035)
    # lit inner edge, the face the block bumps against
    c.fill(c.inter(c.rrect(0, 0, 3.2, h, 7), body), accent)
    c.fill(c.inter(c.rect(3.2, 0, 5, h), body), accent, 0.35)
    c.glow(c.inter(c.rect(0, 0, 3, h), body), accent, 3, 0.35)
    c.fill(c.rrect(0, 0, w + 12, h, 7, outline=1.0), shade(accent, 0.6), 0.8)
    for draw_hint, cx, cy, flip in hints:
        layer = Canvas(w, h)
        draw_hint(layer, cx, cy, accent, flip)
        c.glow(layer.img.getchannel("A"), accent, 2.5, 0.6)
        c.img.alpha_composite(layer.img)
    c.save(path)


def hint_move(c, cx, cy, accent, flip):
    """Two chevrons pointing to the panel's outer edge, with a label below them."""
    col = tint(accent, 0.35)
    for dx in (-7, 4):
        c.fill(c.lines([(cx + dx - 4, cy - 8), (cx + dx + 4, cy), (cx + dx - 4, cy + 8)], 3.6), col)
    ly = cy + (-19 if flip else 19)
    m = c.text_rot180(cx, ly, "MOVE", 8.5) if flip else c.text(cx, ly, "MOVE", 8.5)
    c.fill(m, col, 0.9)


def hint_jump(c, cx, cy, accent, flip):
    """An arrow going up and outwards (drawn mirrored where the panel is shown turned)."""
    col = tint(accent, 0.35)
    sgn = -1 if flip else 1   # turned by 180 degrees, image-down reads as screen-up
    tip = (cx + 9, cy - 9 * sgn)
    tail = (cx - 8, cy + 8 * sgn)
    c.fill(c.lines([tail, (cx + 6, cy - 6 * sgn)], 3.6), col)
    c.fill(c.poly([tip, (tip[0] - 12, tip[1]), (tip[0], tip[1] + 12 * sgn)]), col)
    # the block that jumps, at the tail of the arrow
    c.fill(c.rrect(tail[0] - 9, tail[1] - 4.5 + 4 * sgn, tail[0] - 1, tail[1] + 3.5 + 4 * sgn, 1.2), col, 0.9)
    ly = cy + (-21 if flip else 21)
    m = c.text_rot180(cx, ly, "JUMP", 8.5) if flip else c.text(cx, ly, "JUMP", 8.5)
    c.fill(m, col, 0.9)


def make_side_panels(out):
    # Upper panels (moves). On the right the image's lower 160 units are on
    # screen (screen y = v - 220); on the left, turned, its upper 160 units
    # (screen y = 160 - v). The hints sit at screen y 80 on both sides.
    side_panel(os.path.join(out, "levelBackground.png"), CYAN,
               [(hint_move, 22.5, 300, False), (hint_move, 22.5, 80, True)])
    # Lower panels (jumps). On the right the upper 155 units are on screen
    # (screen y = v + 165); on the left, turned, the lower 155 (screen y = 545 - v).
    # The hints sit at screen y 240 on both sides.
    side_panel(os.path.join(out, "levelBackground2.png"), TEAL,
               [(hint_jump, 22.5, 75, False), (hint_jump, 22.5, 305, True)])


def spike_wall(path, flash):
    w, h = 390, 100
    c = Canvas(w, h, ss=3)
    n = 30
    sw = w / n
    tip_h = 8.0
    body_top = 7.0
    if flash:
        body_cols = [(0, (255, 250, 235)), (0.06, (255, 70, 60)), (0.5, (230, 20, 30)), (1, (150, 0, 10))]
    else:
        body_cols = [(0, (70, 26, 36)), (0.05, (42, 16, 30)), (1, (14, 8, 20))]
    body = c.rect(0, body_top, w, h)
    c.paint(c.vgrad(body_cols, body_top, h), body)
    # riveted bands further down the wall (hidden on screen, kept for completeness)
    for y in (30, 62):
        c.fill(c.rect(0, y, w, y + 3), (255, 255, 255) if flash else (60, 24, 34), 0.35)
    if flash:
        glow = c.rect(0, 0, w, body_top + 2)
        c.paint(c.vgrad([(0, (255, 60, 40, 0)), (1, (255, 60, 40, 200))], 0, body_top + 2), glow)
    for i in range(n):
        x0 = i * sw
        xm = x0 + sw / 2
        left = c.poly([(xm, 0), (xm, body_top + 1.5), (x0 + 0.4, body_top + 1.5)])
        right = c.poly([(xm, 0), (x0 + sw - 0.4, body_top + 1.5), (xm, body_top + 1.5)])
        if flash:
            c.fill(left, (255, 255, 255))
            c.fill(right, (255, 214, 170))
        else:
            c.fill(left, ORANGE_LIGHT)
            c.fill(right, ORANGE_DARK)
            c.fill(c.poly([(xm, 0), (xm + 0.8, 2.2), (xm - 0.8, 2.2)]), WHITE, 0.8)
    # a bright seam where the spikes meet the wall
    c.fill(c.rect(0, body_top + 1.2, w, body_top + 2.4), (255, 255, 255) if flash else ORANGE, 0.9 if flash else 0.7)
    c.save(path)


def block_art(c, x, y, size):
    """The player block, size units square with its top left corner at (x, y); the game's block is 20."""
    f = size / 20.0

    def at(x0, y0, x1, y1):
        return (x + x0 * f, y + y0 * f, x + x1 * f, y + y1 * f)

    c.fill(c.rrect(*at(0, 0, 20, 20), 2.6 * f), GREEN_LIGHT)
    inner = c.rrect(*at(1.6, 1.6, 18.4, 18.4), 1.6 * f)
    c.paint(c.vgrad([(0, tint(GREEN, 0.15)), (1, shade(GREEN, 0.8))], y + 1.6 * f, y + 18.4 * f), inner)
    c.fill(c.inter(c.rect(*at(0, 14, 20, 20)), inner), GREEN_DARK, 0.45)
    c.fill(c.rrect(*at(4, 4, 9, 7.5), 1.2 * f), WHITE, 0.45)


def make_level_objects(out):
    make_side_panels(out)
    spike_wall(os.path.join(out, "spikeWall.png"), False)
    spike_wall(os.path.join(out, "spikeWall2.png"), True)

    # player block
    c = Canvas(20, 20, ss=8)
    block_art(c, 0, 0, 20)
    c.save(os.path.join(out, "greenBlock.png"))

    # platform: flat bands only across its height, so any stretch looks right
    c = Canvas(200, 25, ss=4)
    c.fill(c.rect(0, 0, 200, 25), BLUE)
    c.fill(c.rect(0, 0, 200, 4), BLUE_LIGHT)
    c.fill(c.rect(0, 4, 200, 6), tint(BLUE, 0.25))
    c.fill(c.rect(0, 21.5, 200, 25), BLUE_DARK)
    c.save(os.path.join(out, "blueWall.png"), opaque=True)

    # circular platform
    c = Canvas(240, 240, ss=3)
    disc = c.circle(120, 120, 120)
    c.fill(disc, BLUE_DARK)
    c.paint(c.rgrad(100, 96, 130, [(0, tint(BLUE, 0.3)), (0.7, BLUE), (1, shade(BLUE, 0.8))]), c.circle(120, 120, 112))
    c.fill(c.circle(120, 120, 116, outline=5), BLUE_LIGHT, 0.9)
    c.fill(c.circle(120, 120, 70, outline=2.5), BLUE_LIGHT, 0.25)
    c.fill(c.circle(120, 120, 30, outline=2.5), BLUE_LIGHT, 0.25)
    c.save(os.path.join(out, "blueCircle.png"))

    # spike: point at the top, base along the bottom
    c = Canvas(15, 15, ss=8)
    c.fill(c.poly([(7.5, 0), (15, 15), (0, 15)]), ORANGE_DARK)
    c.fill(c.poly([(7.5, 2.2), (13.1, 13.8), (7.5, 13.8)]), ORANGE)
    c.fill(c.poly([(7.5, 2.2), (7.5, 13.8), (1.9, 13.8)]), ORANGE_LIGHT)
    c.save(os.path.join(out, "blueTriangle.png"))

    # killer block: red with hazard stripes
    c = Canvas(200, 50, ss=4)
    c.fill(c.rect(0, 0, 200, 50), RED)
    stripes = c.mask()
    d = ImageDraw.Draw(stripes)
    # few, broad stripes so that the pattern survives being squeezed to 25 wide
    for i in range(-3, 7):
        x = i * 40
        d.polygon(c.pts([(x, 50), (x + 20, 50), (x + 70, 0), (x + 50, 0)]), fill=255)
    inner = c.rect(5, 5, 195, 45)
    c.fill(c.inter(stripes, inner), (40, 6, 14), 0.85)
    c.fill(c.minus(c.rect(0, 0, 200, 50), inner), RED_DARK)
    c.fill(c.minus(c.rect(1.5, 1.5, 198.5, 48.5), c.rect(3, 3, 197, 47)), RED_LIGHT, 0.9)
    c.fill(c.minus(inner, c.rect(6, 6, 194, 44)), (255, 90, 90), 0.6)
    c.save(os.path.join(out, "cheaterBlock.png"), opaque=True)

    # finish line: a checkered band between two gold rails
    c = Canvas(480, 50, ss=2)
    c.fill(c.rect(0, 0, 480, 50), (20, 22, 32))
    sq = 11.0
    m = c.mask()
    d = ImageDraw.Draw(m)
    for row in range(4):
        for col in range(int(480 / sq) + 1):
            if (row + col) % 2 == 0:
                d.rectangle(c.box(col * sq, 3 + row * sq, (col + 1) * sq, 3 + (row + 1) * sq), fill=255)
    c.fill(m, (244, 244, 240))
    c.paint(c.vgrad([(0, tint(GOLD, 0.4)), (1, shade(GOLD, 0.8))], 0, 3), c.rect(0, 0, 480, 3))
    c.paint(c.vgrad([(0, tint(GOLD, 0.4)), (1, shade(GOLD, 0.8))], 47, 50), c.rect(0, 47, 480, 50))
    c.save(os.path.join(out, "finishLine.png"), opaque=True)


# ---------------------------------------------------------------------------
# Fail screen and celebration
# ---------------------------------------------------------------------------
def make_fail(out):
    c = Canvas(480, 320, ss=2)
    c.paint(c.vgrad([(0, (58, 10, 26)), (0.45, (26, 10, 34)), (1, NAVY_DEEP)]), c.rect(0, 0, 480, 320))
    c.paint(c.rgrad(240, 160, 300, [(0, (0, 0, 0, 0)), (0.6, (0, 0, 0, 0)), (1, (0, 0, 0, 160))], sy=0.67),
            c.rect(0, 0, 480, 320))
    rng = np.random.RandomState(21)
    # burst behind the title
    pts = []
    for i in range(36):
        a = 2 * math.pi * i / 36
        r = 92 if i % 2 == 0 else 40
        r *= rng.uniform(0.8, 1.15)
        pts.append((240 + r * math.cos(a) * 1.9, 62 + r * math.sin(a) * 0.62))
    burst = c.poly(pts)
    c.fill(c.blur(burst, 3), ORANGE, 0.35)
    c.fill(burst, RED, 0.22)
    # cracks running in from the corners
    for sx, sy, dx, dy in [(0, 0, 1, 0.6), (480, 0, -1, 0.5), (0, 320, 1, -0.4), (480, 320, -1, -0.45)]:
        x, y = sx, sy
        path = [(x, y)]
        for _ in range(9):
            x += dx * rng.uniform(8, 16) + rng.uniform(-4, 4)
            y += dy * rng.uniform(8, 16) + rng.uniform(-5, 5)
            path.append((x, y))
            if rng.uniform() < 0.4:
                bx, by = x + rng.uniform(-14, 14), y + rng.uniform(-12, 12)
                c.fill(c.lines([(x, y), (bx, by)], 0.9), (255, 170, 170), 0.25)
        c.fill(c.lines(path, 1.4), (255, 170, 170), 0.3)
    # shards of the player block, away from the text band and the buttons
    for _ in range(26):
        while True:
            x, y = rng.uniform(10, 470), rng.uniform(8, 312)
            if (y < 128 and not (110 < x < 370 and 24 < y < 104)) or y > 276:
                break
        s = rng.uniform(3, 8)
        deg = rng.uniform(0, 90)
        if rng.uniform() < 0.6:
            c.fill(c.poly(rot_rect(x, y, s, s, deg)), GREEN, rng.uniform(0.4, 0.8))
        else:
            c.fill(c.poly(rot_points(x, y, [(0, -s), (s * 0.8, s * 0.6), (-s * 0.7, s * 0.4)], deg)),
                   GREEN_LIGHT, rng.uniform(0.3, 0.6))
    # the spikes it hit, dim along the bottom edge
    for i in range(24):
        x0 = i * 20
        c.fill(c.poly([(x0, 320), (x0 + 10, 306), (x0 + 20, 320)]), ORANGE_DARK, 0.45)
    size = fit_size("CRASHED!", 54, 330)
    gradient_text(c, 240, 64, "CRASHED!", size, (255, 236, 200), (255, 96, 60), glow=RED, glow_r=6,
                  outline=(90, 10, 20), outline_w=1.8)
    m = c.text(240, 112, "ouch!", 13)
    c.fill(m, (255, 190, 180), 0.85)
    c.save(os.path.join(out, "fail.png"), opaque=True)


def make_fail_buttons(out):
    for normal, pressed, label, base, icon in [
        ("playAgainButton.png", "playAgainButton2.png", "PLAY AGAIN", GREEN, icon_play),
        ("mainMenuButton.png", "mainMenuButton2.png", "MAIN MENU", CYAN, icon_home),
    ]:
        text_button(os.path.join(out, normal), 200, 50, label, base, False, icon, size=19)
        text_button(os.path.join(out, pressed), 200, 50, label, base, True, icon, size=19)


def hundred_block(path, w, h, color, text_color):
    c = Canvas(w, h, ss=6)
    r = h * 0.16
    c.fill(c.rrect(0, 0, w, h, r), shade(color, 0.62))
    face = c.rrect(0, 0, w, h - h * 0.1, r)
    c.paint(c.vgrad([(0, tint(color, 0.35)), (1, color)], 0, h * 0.9), face)
    c.fill(c.inter(face, c.rect(0, 0, w, h * 0.12)), WHITE, 0.35)
    size = fit_size("100%", h * 0.58, w * 0.82)
    m = c.text(w / 2, h * 0.45, "100%", size)
    if text_color == WHITE:
        c.shadow(m, 0, size * 0.07, size * 0.05, 0.55)
    c.fill(m, text_color)
    c.save(path)


def make_hundreds(out):
    hundred_block(os.path.join(out, "hundredWhite.png"), 100, 40, (236, 240, 246), NAVY)
    hundred_block(os.path.join(out, "hundredBlue.png"), 100, 40, BLUE, WHITE)
    hundred_block(os.path.join(out, "hundredGreen.png"), 80, 20, GREEN, WHITE)
    hundred_block(os.path.join(out, "hundredRed.png"), 80, 20, RED, WHITE)
    hundred_block(os.path.join(out, "hundredYellow.png"), 80, 20, YELLOW, NAVY)


# ---------------------------------------------------------------------------
# Statistics screens
# ---------------------------------------------------------------------------
def stats_background(path, title, accent, blind):
    c = Canvas(480, 320, ss=2)
    navy_backdrop(c, top=mix(NAVY_MID, accent, 0.12), seed=31 if blind else 32)
    c.paint(c.rgrad(240, 40, 220, [(0, accent + (60,)), (1, accent + (0,))], sy=0.3), c.rect(0, 0, 480, 320))
    # the dark plain panel that holds the figures
    panel = c.rrect(6, 92, 474, 300, 12)
    c.fill(panel, NAVY_DEEP, 0.55)
    c.fill(c.rrect(6, 92, 474, 300, 12, outline=0.8), accent, 0.3)
    size = fit_size(title, 34, 330)
    gradient_text(c, 240, 44, title, size, WHITE, tint(accent, 0.45), glow=accent, glow_r=5,
                  outline=shade(accent, 0.45), outline_w=1.3)
    tw = text_width(title, size)
    for side in (-1, 1):
        ix = 240 + side * (tw / 2 + 26)
        layer = Canvas(480, 320, ss=2)
        if blind:
            icon_eye_closed(layer, ix, 42, 28, tint(accent, 0.4))
        else:
            icon_bars(layer, ix, 42, 26, tint(accent, 0.4))
        c.glow(layer.img.getchannel("A"), accent, 2.5, 0.7)
        c.img.alpha_composite(layer.img)
    line = c.hgrad([(0, accent + (0,)), (0.5, accent + (220,)), (1, accent + (0,))], 60, 420)
    c.paint(line, c.rect(60, 76, 420, 77.4))
    c.save(path, opaque=True)


def make_stats(out):
    stats_background(os.path.join(out, "normalModeBackground.png"), "Statistics", CYAN, False)
    stats_background(os.path.join(out, "blindModeBackground.png"), "Blind Statistics", INDIGO, True)
    icon_button(os.path.join(out, "mainStat.png"), 90, None, CYAN, False, icon_home)
    icon_button(os.path.join(out, "mainStat2.png"), 90, None, CYAN, True, icon_home)

    def eye_closed(c, cx, cy, s, col):
        icon_eye_closed(c, cx, cy - s * 0.12, s * 1.25, col)

    def eye_open(c, cx, cy, s, col):
        icon_eye_open(c, cx, cy, s * 1.25, col, CYAN_DARK)

    icon_button(os.path.join(out, "blindStatsButton.png"), 60, "BLIND", INDIGO, False, eye_closed)
    icon_button(os.path.join(out, "blindStatsButton2.png"), 60, "BLIND", INDIGO, True, eye_closed)
    icon_button(os.path.join(out, "normalStatsButton.png"), 60, "NORMAL", CYAN, False, eye_open)
    icon_button(os.path.join(out, "normalStatsButton2.png"), 60, "NORMAL", CYAN, True, eye_open)


# ---------------------------------------------------------------------------
# About screen
# ---------------------------------------------------------------------------
def mini_screen(c, cx, cy, lit):
    """A tiny landscape screen with its four side panels; `lit` marks one of them."""
    w, h = 32, 22
    x0, y0 = cx - w / 2, cy - h / 2
    c.fill(c.rrect(x0, y0, x0 + w, y0 + h, 2.5), NAVY_DEEP)
    c.fill(c.rrect(x0, y0, x0 + w, y0 + h, 2.5, outline=0.8), CYAN, 0.6)
    for name, (px0, py0, px1, py1) in {
        "ul": (x0 + 1.5, y0 + 1.5, x0 + 6, cy - 0.6), "ll": (x0 + 1.5, cy + 0.6, x0 + 6, y0 + h - 1.5),
        "ur": (x0 + w - 6, y0 + 1.5, x0 + w - 1.5, cy - 0.6), "lr": (x0 + w - 6, cy + 0.6, x0 + w - 1.5, y0 + h - 1.5),
    }.items():
        c.fill(c.rrect(px0, py0, px1, py1, 0.8), CYAN if name == lit else SLATE, 1.0 if name == lit else 0.6)
    c.fill(c.rect(cx - 1.6, cy + 3, cx + 1.6, cy + 6.2), GREEN)


def keycap(c, cx, cy, letter):
    s = 20
    c.fill(c.rrect(cx - s / 2, cy - s / 2 + 1.5, cx + s / 2, cy + s / 2 + 1.5, 4), shade(SLATE, 0.5))
    face = c.rrect(cx - s / 2, cy - s / 2, cx + s / 2, cy + s / 2, 4)
    c.paint(c.vgrad([(0, (236, 242, 250)), (1, (188, 200, 218))], cy - s / 2, cy + s / 2), face)
    c.fill(c.text(cx, cy + 0.2, letter, 12), NAVY)


def pad_chip(c, right, cy, label):
    """A small rounded chip naming a game controller's button, its right edge at `right`."""
    w = text_width(label, 7.5) + 7
    c.fill(c.rrect(right - w, cy - 5.5, right, cy + 5.5, 5.5), SLATE, 0.9)
    c.fill(c.rrect(right - w, cy - 5.5, right, cy + 5.5, 5.5, outline=0.7), CYAN, 0.7)
    c.fill(c.text(right - w / 2, cy + 0.2, label, 7.5), WHITE)


def make_about(out):
    c = Canvas(480, 320, ss=2)
    navy_backdrop(c, seed=51)
    c.paint(c.rgrad(240, 30, 220, [(0, CYAN + (60,)), (1, CYAN + (0,))], sy=0.3), c.rect(0, 0, 480, 320))
    size = fit_size("driftblock", 36, 300)
    gradient_text(c, 240, 30, "driftblock", size, WHITE, CYAN_LIGHT, glow=CYAN, glow_r=5,
                  outline=CYAN_DARK, outline_w=1.3)
    pill_w = text_width("version 1.0.0", 10) + 16
    c.fill(c.rrect(240 - pill_w / 2, 51, 240 + pill_w / 2, 65, 7), CYAN_DARK, 0.55)
    c.fill(c.text(240, 58, "version 1.0.0", 10), WHITE)

    def heading(x, y, s):
        c.fill(c.text(x, y, s, 12, anchor="lm"), CYAN)
        tw = text_width(s, 12)
        end = 460 if s != "CONTROLS" else 205
        c.paint(c.hgrad([(0, CYAN + (200,)), (1, CYAN + (0,))], x + tw + 6, end), c.rect(x + tw + 6, y, end, y + 1))

    heading(24, 82, "CONTROLS")
    c.fill(c.text(456, 82, "tap a side panel, press its key or a pad button", 9, anchor="rm"), CYAN_LIGHT, 0.7)
    # Each control: its panel, its key, and the game controller's buttons for it.
    cells = [
        (24, 108, "ul", "A", "MOVE LEFT", "upper left panel", ("D-PAD", "STICK")),
        (250, 108, "ur", "D", "MOVE RIGHT", "upper right panel", ("D-PAD", "STICK")),
        (24, 146, "ll", "Q", "JUMP LEFT", "lower left panel", ("LB", "LT")),
        (250, 146, "lr", "E", "JUMP RIGHT", "lower right panel", ("RB", "RT")),
    ]
    for x, y, lit, key, action, panel, pad in cells:
        c.fill(c.rrect(x, y - 16, x + 206, y + 16, 7), NAVY_LIGHT, 0.5)
        mini_screen(c, x + 22, y, lit)
        keycap(c, x + 56, y - 0.5, key)
        plain_text(c, x + 74, y - 6, action, 11, WHITE, anchor="lm", shadow=0.5)
        c.fill(c.text(x + 74, y + 8, panel, 8.5, anchor="lm"), CYAN_LIGHT, 0.85)
        pad_chip(c, x + 201, y - 6.5, pad[0])
        pad_chip(c, x + 201, y + 7, pad[1])
    c.fill(c.text(240, 171, "Esc or the pad's Back / Start: back, and quit on the menu   \u00b7   "
                            "F11 or Alt+Enter: fullscreen", 8.5), CYAN_LIGHT, 0.85)

    heading(24, 190, "MODES")
    y = 209
    for name, desc in [("NORMAL", "the level as it is: every platform and hazard in sight."),
                       ("BLIND", "the same level with every platform and hazard invisible.")]:
        plain_text(c, 24, y, name, 12, WHITE, anchor="lm", shadow=0.5)
        for line in wrap(desc, 10, 215):
            y += 14
            c.fill(c.text(24, y, line, 10, anchor="lm"), CYAN_LIGHT, 0.9)
        y += 22
    # a little scene to the right of the menu button
    icon_slab(c, 370, 282, 450, 290)
    icon_block(c, 398, 272, 14)
    icon_spike(c, 436, 274, 12)
    drifting_shape(c, "disc", 430, 236, 16, 0, 0.8)
    drifting_shape(c, "slab", 384, 226, 7, -6, 0.8)
    c.save(os.path.join(out, "aboutApp.png"), opaque=True)


# ---------------------------------------------------------------------------
# House adverts: the advert slots show the game's own modes and a tip, never a product
# ---------------------------------------------------------------------------
def make_ads(out):
    # banner 240 x 25: the blind mode
    c = Canvas(240, 25, ss=4)
    c.paint(c.vgrad([(0, NAVY_LIGHT), (1, NAVY)]), c.rect(0, 0, 240, 25))
    c.paint(c.hgrad([(0, INDIGO + (110,)), (0.6, INDIGO + (0,)), (1, CYAN + (60,))]), c.rect(0, 0, 240, 25))
    c.fill(c.minus(c.rect(0, 0, 240, 25), c.rect(1, 1, 239, 24)), CYAN)
    icon_eye_closed(c, 14, 11, 15, WHITE)
    a, b = "BLIND MODE", "  the same level, every hazard unseen"
    size = fit_size(a + b, 10, 208)
    x0 = 26 + (210 - text_width(a + b, size)) / 2
    plain_text(c, x0, 12.8, a, size, CYAN_LIGHT, anchor="lm", shadow=0.5)
    plain_text(c, x0 + text_width(a, size), 12.8, b, size, WHITE, anchor="lm", shadow=0.5)
    c.save(os.path.join(out, "adBanner.png"), opaque=True)

    # interstitial 480 x 320: the practice arena, and a tip about the controls
    c = Canvas(480, 320, ss=2)
    navy_backdrop(c, top=(22, 30, 86), bottom=(8, 10, 34), seed=61)
    c.paint(c.rgrad(240, 110, 260, [(0, CYAN + (60,)), (1, CYAN + (0,))], sy=0.6), c.rect(0, 0, 480, 320))
    # the close hint
    tw = text_width("tap to close", 12)
    c.fill(c.rrect(458 - tw - 34, 8, 472, 32, 12), NAVY_DEEP, 0.6)
    plain_text(c, 458 - tw - 22 + tw / 2 + 2, 20, "tap to close", 12, WHITE, shadow=0.4)
    c.fill(c.circle(459, 20, 9), WHITE, 0.9)
    c.fill(c.union(c.lines([(455, 16), (463, 24)], 2.2), c.lines([(455, 24), (463, 16)], 2.2)), NAVY)

    size = fit_size("PRACTICE ARENA", 40, 380)
    gradient_text(c, 240, 66, "PRACTICE ARENA", size, WHITE, CYAN_LIGHT, glow=CYAN, glow_r=6,
                  outline=CYAN_DARK, outline_w=1.5)
    plain_text(c, 240, 104, "try the four side panels before the level", 15, WHITE)
    c.fill(c.text(240, 124, "HOW TO on the menu", 12), CYAN_LIGHT, 0.9)
    # the four controls, each with its panel, key and a game controller's button
    cells = [
        (36, 166, "ul", "A", "MOVE LEFT", "D-PAD"),
        (244, 166, "ur", "D", "MOVE RIGHT", "D-PAD"),
        (36, 206, "ll", "Q", "JUMP LEFT", "LB"),
        (244, 206, "lr", "E", "JUMP RIGHT", "RB"),
    ]
    for x, y, lit, key, action, pad in cells:
        c.fill(c.rrect(x, y - 16, x + 200, y + 16, 7), NAVY_LIGHT, 0.5)
        mini_screen(c, x + 22, y, lit)
        keycap(c, x + 56, y - 0.5, key)
        plain_text(c, x + 74, y, action, 11, WHITE, anchor="lm", shadow=0.5)
        pad_chip(c, x + 195, y, pad)
    # the tip
    c.fill(c.rrect(40, 240, 440, 290, 10), NAVY_DEEP, 0.55)
    c.fill(c.rrect(40, 240, 440, 290, 10, outline=1), CYAN, 0.6)
    c.fill(c.rrect(52, 249, 88, 263, 7), GOLD)
    c.fill(c.text(70, 256.3, "TIP", 9), NAVY)
    tip = "a press is one push: tap again to push again,"
    c.fill(c.text(96, 256, tip, fit_size(tip, 11, 336), anchor="lm"), WHITE)
    tip2 = "holding a panel, a key or a button pushes once"
    c.fill(c.text(96, 276, tip2, fit_size(tip2, 11, 336), anchor="lm"), CYAN_LIGHT, 0.9)
    c.save(os.path.join(out, "adInterstitial.png"), opaque=True)


# ---------------------------------------------------------------------------
# Application icons: the player block on a navy tile, in the hicolor sizes
# ---------------------------------------------------------------------------
ICON_SIZES = (16, 22, 24, 32, 48, 64, 128, 256, 512)


def app_icon(path, px):
    # A 100-unit design drawn px pixels square. Small sizes get a tighter tile and a larger block
    # so that the block still reads at 16 pixels.
    u = px / SCALE / 100.0
    c = Canvas(100 * u, 100 * u, ss=max(2, int(math.ceil(64.0 / px))))
    small = px <= 24
    margin = 2 if small else 6
    tile = c.rrect(margin * u, margin * u, (100 - margin) * u, (100 - margin) * u, (12 if small else 18) * u)
    c.paint(c.vgrad([(0, NAVY_LIGHT), (1, NAVY_DEEP)]), tile)
    if not small:
        c.fill(c.rrect(margin * u, margin * u, (100 - margin) * u, (100 - margin) * u, 18 * u, outline=2 * u),
               CYAN, 0.55)
        # drift streaks trailing to the left of the block
        for y0, x0, width in ((38, 16, 3.5), (50, 10, 3.5), (62, 20, 3.5)):
            c.fill(c.lines([(x0 * u, y0 * u), (30 * u, y0 * u)], width * u), CYAN_LIGHT, 0.5)
    side = 64 if small else 50
    left = (100 - side) / 2 + (0 if small else 8)
    top = (100 - side) / 2
    if not small:
        c.shadow(c.rrect(left * u, top * u, (left + side) * u, (top + side) * u, 6.5 * u), 0, 3 * u, 4 * u, 0.5)
    block_art(c, left * u, top * u, side * u)
    c.save(path)


def make_icons(out):
    os.makedirs(out, exist_ok=True)
    for px in ICON_SIZES:
        app_icon(os.path.join(out, "driftblock-%d.png" % px), px)


def make_images(out):
    os.makedirs(out, exist_ok=True)
    make_menu_background(out)
    make_menu_buttons(out)
    make_level_objects(out)
    make_fail(out)
    make_fail_buttons(out)
    make_hundreds(out)
    make_stats(out)
    make_about(out)
    make_ads(out)


# ---------------------------------------------------------------------------
# Sound synthesis
# ---------------------------------------------------------------------------
def midi_hz(n):
    return 440.0 * 2.0 ** ((n - 69) / 12.0)


def shaped_noise(n, rng, sr, response):
    """White noise of n samples shaped in the frequency domain by response(freqs)."""
    spectrum = np.fft.rfft(rng.standard_normal(n))
    freqs = np.fft.rfftfreq(n, 1.0 / sr)
    out = np.fft.irfft(spectrum * response(freqs), n)
    return out / (np.max(np.abs(out)) + 1e-12)


def band(lo, hi, order=2):
    def resp(f):
        f = np.maximum(f, 1e-3)
        hp = 1.0 / (1.0 + (lo / f) ** (2 * order)) if lo > 0 else 1.0
        lp = 1.0 / (1.0 + (f / hi) ** (2 * order)) if hi else 1.0
        return np.sqrt(hp * lp)
    return resp


def additive(freq, n, sr, partials, phase=None):
    """Sum of harmonics; partials is a list of (multiple, amplitude). freq may vary per sample."""
    f = np.broadcast_to(np.asarray(freq, dtype=np.float64), (n,))
    ph = 2 * np.pi * np.cumsum(f) / sr if phase is None else phase
    out = np.zeros(n)
    fmax = float(np.max(f))
    for mult, amp in partials:
        if mult * fmax < sr * 0.45:
            out += amp * np.sin(mult * ph)
    return out


def square_partials(count, roll=1.0):
    return [(k, 1.0 / k ** roll) for k in range(1, 2 * count, 2)]


def saw_partials(count, roll=1.0):
    return [(k, 1.0 / k ** roll) for k in range(1, count + 1)]


def adsr(n, sr, a, d, s, r, hold):
    """Envelope of n samples: attack, decay to sustain level, release after hold seconds."""
    t = np.arange(n) / sr
    env = np.where(t < a, t / max(a, 1e-6), s + (1 - s) * np.exp(-(t - a) / max(d, 1e-6)))
    rel = np.clip(1 - (t - hold) / max(r, 1e-6), 0, 1)
    return env * np.where(t > hold, rel, 1.0)


def fade_edges(x, sr, fin=0.002, fout=0.01):
    n_in, n_out = int(fin * sr), int(fout * sr)
    if n_in:
        x[:n_in] *= np.linspace(0, 1, n_in)
    if n_out:
        x[-n_out:] *= np.linspace(1, 0, n_out)
    return x


def tail_fade(x, frac=0.3):
    """Fades the last part of a sample to silence so that it never ends in a click."""
    m = max(1, int(len(x) * frac))
    x = x.copy()
    x[-m:] *= 0.5 + 0.5 * np.cos(np.linspace(0, np.pi, m))
    return x


def normalise(x, peak):
    return x * (peak / (np.max(np.abs(x)) + 1e-12))


def convolve(x, ir):
    n = len(x) + len(ir) - 1
    size = 1 << (n - 1).bit_length()
    y = np.fft.irfft(np.fft.rfft(x, size) * np.fft.rfft(ir, size), size)[:n]
    return y


def room_ir(sr, seconds, decay, seed, lo=200.0, hi=6000.0):
    rng = np.random.RandomState(seed)
    n = int(seconds * sr)
    t = np.arange(n) / sr
    ir = shaped_noise(n, rng, sr, band(lo, hi, 1)) * np.exp(-t / decay)
    ir[: int(0.008 * sr)] *= np.linspace(0, 1, int(0.008 * sr))
    return ir / np.sqrt(np.sum(ir ** 2))


def write_wav(path, x, sr):
    data = np.round(np.clip(x, -1.0, 1.0) * 32767).astype("<i2")
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(sr)
        w.writeframes(data.tobytes())


def encode_mp3(path, x, sr, kbps):
    with tempfile.TemporaryDirectory() as tmp:
        src = os.path.join(tmp, "in.wav")
        write_wav(src, x, sr)
        subprocess.run(["lame", "--silent", "--noreplaygain", "-m", "m", "-b", str(kbps), "-q", "2", src, path],
                       check=True)


def encode_ogg(path, x, sr):
    with tempfile.TemporaryDirectory() as tmp:
        src = os.path.join(tmp, "in.wav")
        write_wav(src, x, sr)
        # a fixed stream serial number keeps the file identical from run to run
        subprocess.run(["oggenc", "-Q", "--serial", "20461", "-q", "5", "-o", path, src], check=True)


# --- short effects ---------------------------------------------------------
def sfx_jump(sr=44100):
    dur = 0.2
    n = int(dur * sr)
    t = np.arange(n) / sr
    f = 330 * (900 / 330) ** np.clip(t / 0.12, 0, 1)
    tone = additive(f, n, sr, square_partials(6, 1.2)) * 0.8 + additive(f * 2, n, sr, [(1, 0.25)])
    env = np.minimum(t / 0.004, 1) * np.exp(-t / 0.07)
    return fade_edges(tone * env, sr, 0.001, 0.02)


def sfx_move(sr=44100):
    dur = 0.15
    n = int(dur * sr)
    t = np.arange(n) / sr
    rng = np.random.RandomState(7)
    whoosh = shaped_noise(n, rng, sr, band(900, 4500, 1))
    env = np.sin(np.pi * np.clip(t / dur, 0, 1)) ** 2 * np.exp(-t / 0.09)
    tick = np.sin(2 * np.pi * 1700 * t) * np.exp(-t / 0.008)
    return fade_edges(whoosh * env * 0.7 + tick * 0.35, sr, 0.001, 0.015)


def sfx_explosion(sr=44100):
    dur = 0.6
    n = int(dur * sr)
    t = np.arange(n) / sr
    rng = np.random.RandomState(13)
    hi = shaped_noise(n, rng, sr, band(2000, 9000, 1)) * np.exp(-t / 0.05)
    mid = shaped_noise(n, rng, sr, band(300, 2500, 1)) * np.exp(-t / 0.14)
    low = shaped_noise(n, rng, sr, band(30, 400, 2)) * np.exp(-t / 0.3)
    f = 38 + 70 * np.exp(-t / 0.06)
    boom = np.sin(2 * np.pi * np.cumsum(f) / sr) * np.exp(-t / 0.2)
    crackle = np.zeros(n)
    for _ in range(70):
        i = int(rng.uniform(0.01, 0.45) * sr)
        m = int(0.004 * sr)
        crackle[i:i + m] += rng.uniform(-1, 1) * np.exp(-np.arange(m) / (0.0008 * sr))
    x = 0.5 * hi + 0.7 * mid + 0.8 * low + 0.9 * boom + 0.35 * crackle * np.exp(-t / 0.25)
    x *= np.minimum(t / 0.002, 1)
    x = np.tanh(1.6 * x / np.max(np.abs(x)))
    return fade_edges(x, sr, 0.001, 0.08)


def bell(freq, n, sr, decay):
    t = np.arange(n) / sr
    x = (np.sin(2 * np.pi * freq * t) * np.exp(-t / decay)
         + 0.35 * np.sin(2 * np.pi * 2 * freq * t) * np.exp(-t / (decay * 0.5))
         + 0.18 * np.sin(2 * np.pi * 3 * freq * t) * np.exp(-t / (decay * 0.3))
         + 0.12 * np.sin(2 * np.pi * 4.2 * freq * t) * np.exp(-t / (decay * 0.15)))
    return x * np.minimum(t / 0.002, 1)


def sfx_finish(sr=44100):
    dur = 1.05
    n = int(dur * sr)
    x = np.zeros(n)
    # quick rising arpeggio, then a held major chord with sparkle on top
    for i, note in enumerate([72, 76, 79, 84, 88]):
        s = int(i * 0.075 * sr)
        m = n - s
        x[s:] += 0.55 * bell(midi_hz(note), m, sr, 0.18)
        x[s:] += 0.18 * additive(midi_hz(note), m, sr, square_partials(5, 1.4)) * np.exp(-np.arange(m) / sr / 0.06)
    s = int(0.4 * sr)
    for note in (84, 88, 91, 96):
        x[s:] += 0.32 * bell(midi_hz(note), n - s, sr, 0.45)
    rng = np.random.RandomState(17)
    for i in range(10):
        st = int((0.42 + 0.045 * i) * sr)
        m = int(0.12 * sr)
        f = midi_hz(96 + [0, 4, 7, 12][rng.randint(4)])
        x[st:st + m] += 0.07 * bell(f, m, sr, 0.04)[: len(x[st:st + m])]
    x = x + 0.25 * convolve(x, room_ir(sr, 0.6, 0.15, 18))[:n]
    return fade_edges(x, sr, 0.001, 0.12)


def sfx_applause(sr=44100):
    """A crowd clapping: many clappers, each with their own hands, pace and distance."""
    dur = 6.0
    n = int(dur * sr)
    rng = np.random.RandomState(23)
    x = np.zeros(n + sr)
    clap_len = int(0.07 * sr)
    tt = np.arange(clap_len) / sr
    for _ in range(30):
        fc = rng.uniform(900, 2600)           # each pair of hands has its own colour
        bw = fc * rng.uniform(0.8, 1.6)
        resp = band(max(200, fc - bw / 2), fc + bw / 2, 1)
        dist = rng.uniform(0.2, 1.0) ** 1.8    # a few clappers close by stand out of the crowd
        rate = rng.uniform(3.2, 5.6)
        start = rng.uniform(0.0, 0.45)
        stop = rng.uniform(3.8, 5.9)
        tcur = start
        while tcur < stop:
            noise = rng.standard_normal(clap_len)
            env = np.zeros(clap_len)
            for off, amp in ((0.0, 1.0), (rng.uniform(0.003, 0.006), 0.7), (rng.uniform(0.007, 0.011), 0.5)):
                env += amp * np.where(tt >= off, np.exp(-(tt - off) / rng.uniform(0.004, 0.009)), 0)
            burst = np.fft.irfft(np.fft.rfft(noise * env) * resp(np.fft.rfftfreq(clap_len, 1.0 / sr)), clap_len)
            burst *= dist * rng.uniform(0.6, 1.0)
            # claps grow weaker as each clapper tires towards the end
            burst *= np.clip((stop - tcur) / 1.5, 0.25, 1.0)
            i = int(tcur * sr)
            x[i:i + clap_len] += burst
            tcur += (1.0 / rate) * rng.uniform(0.85, 1.15)
    x = x[:n]
    t = np.arange(n) / sr
    swell = np.clip(t / 0.35, 0, 1) * np.clip((dur - t) / 1.6, 0, 1) ** 1.5
    x *= swell
    x = x + 0.2 * convolve(x, room_ir(sr, 0.8, 0.2, 24, 300, 5000))[:n]
    return fade_edges(x, sr, 0.002, 0.05)


# --- music -----------------------------------------------------------------
class Drums:
    def __init__(self, sr, seed):
        rng = np.random.RandomState(seed)
        self.sr = sr
        t = np.arange(int(0.4 * sr)) / sr
        f = 46 + 120 * np.exp(-t / 0.035)
        kick = np.sin(2 * np.pi * np.cumsum(f) / sr) * np.exp(-t / 0.17)
        kick += 0.25 * shaped_noise(len(t), rng, sr, band(1000, 6000, 1)) * np.exp(-t / 0.003)
        self.kick = tail_fade(np.tanh(1.4 * kick) * np.minimum(t / 0.001, 1))
        t = np.arange(int(0.3 * sr)) / sr
        snare = 0.55 * np.sin(2 * np.pi * 190 * t) * np.exp(-t / 0.045)
        snare += shaped_noise(len(t), rng, sr, band(1200, 8000, 1)) * np.exp(-t / 0.085)
        self.snare = tail_fade(snare * np.minimum(t / 0.001, 1) * 0.8)
        t = np.arange(int(0.09 * sr)) / sr
        self.hat = tail_fade(shaped_noise(len(t), rng, sr, band(7000, 0, 2)) * np.exp(-t / 0.016) * 0.5)
        t = np.arange(int(0.4 * sr)) / sr
        self.open_hat = tail_fade(shaped_noise(len(t), rng, sr, band(6000, 0, 2)) * np.exp(-t / 0.11) * 0.4)
        t = np.arange(int(2.5 * sr)) / sr
        self.crash = shaped_noise(len(t), rng, sr, band(3500, 0, 1)) * np.exp(-t / 0.7) * 0.45
        self.crash = tail_fade(self.crash * np.minimum(t / 0.002, 1))


def add_at(buf, sr, when, samples, gain=1.0):
    i = int(round(when * sr))
    if i >= len(buf):
        return
    m = min(len(samples), len(buf) - i)
    buf[i:i + m] += gain * samples[:m]


def note_wave(freq, dur, sr, timbre, rng=None):
    """One note of an instrument, including its release tail."""
    tail = {"lead": 0.12, "flute": 0.15, "pluck": 0.5, "bell": 0.9, "pad": 0.6, "bass": 0.06}[timbre]
    n = int((dur + tail) * sr)
    t = np.arange(n) / sr
    if timbre == "lead":
        vib = 1 + 0.005 * np.sin(2 * np.pi * 5.5 * t) * np.clip((t - 0.12) / 0.15, 0, 1)
        x = additive(freq * vib, n, sr, square_partials(7, 1.35))
        x += 0.4 * additive(freq * vib * 1.003, n, sr, [(1, 1.0), (2, 0.3)])
        return x * adsr(n, sr, 0.008, 0.12, 0.62, tail, dur) * 0.5
    if timbre == "flute":
        vib = 1 + 0.006 * np.sin(2 * np.pi * 5.0 * t) * np.clip((t - 0.15) / 0.2, 0, 1)
        x = additive(freq * vib, n, sr, [(1, 1.0), (2, 0.18), (3, 0.12), (5, 0.04)])
        breath = shaped_noise(n, rng, sr, band(freq * 1.5, freq * 5, 1)) * 0.05
        return (x + breath) * adsr(n, sr, 0.03, 0.2, 0.8, tail, dur) * 0.55
    if timbre == "pluck":
        x = additive(freq, n, sr, [(1, 1.0), (2, 0.45), (3, 0.2), (4, 0.1)])
        return x * np.exp(-t / 0.18) * np.minimum(t / 0.003, 1) * adsr(n, sr, 0.001, 1, 1, 0.05, dur + tail - 0.05)
    if timbre == "bell":
        return bell(freq, n, sr, 0.35) * 0.6 * adsr(n, sr, 0.001, 1, 1, 0.1, dur + tail - 0.1)
    if timbre == "pad":
        x = additive(freq * 0.997, n, sr, saw_partials(8, 1.6)) + additive(freq * 1.003, n, sr, saw_partials(8, 1.6))
        return x * adsr(n, sr, 0.35, 0.5, 0.8, tail, dur) * 0.22
    if timbre == "bass":
        x = additive(freq, n, sr, [(1, 1.0), (2, 0.5), (3, 0.22), (4, 0.08)])
        return x * adsr(n, sr, 0.005, 0.25, 0.55, tail, dur) * 0.8
    raise ValueError(timbre)


CHORDS = {  # root (MIDI, bass octave) and chord tones (MIDI, middle octave)
    "C": (48, [60, 64, 67]), "Dm": (50, [62, 65, 69]), "Em": (52, [64, 67, 71]),
    "F": (53, [65, 69, 72]), "G": (55, [67, 71, 74]), "Am": (57, [69, 72, 76]),
    "E": (52, [64, 68, 71]),
}


class Song:
    def __init__(self, sr, bpm, bars, seed):
        self.sr, self.beat = sr, 60.0 / bpm
        self.bar = 4 * self.beat
        self.n = int((bars * self.bar + 3.5) * sr)
        self.rng = np.random.RandomState(seed)
        self.tracks = {k: np.zeros(self.n) for k in ("lead", "harm", "pad", "arp", "bass", "drums")}
        self.drums = Drums(sr, seed + 1)

    def play(self, track, when, midi, beats, timbre, gain):
        add_at(self.tracks[track], self.sr, when, note_wave(midi_hz(midi), beats * self.beat, self.sr, timbre, self.rng), gain)

    def melody(self, bar0, bars, track="lead", timbre="lead", gain=1.0, transpose=0):
        """bars: one list per bar of (midi or None, length in eighths)."""
        for b, notes in enumerate(bars):
            pos = 0
            for midi, eighths in notes:
                if midi is not None:
                    self.play(track, (bar0 + b) * self.bar + pos * self.beat / 2, midi + transpose,
                              eighths / 2 * 0.95, timbre, gain)
                pos += eighths

    def chords(self, bar0, names, pad=0.0, arp=0.0, bass=0.0, arp_timbre="pluck", bass_style="bounce",
               arp_octave=12):
        for b, name in enumerate(names):
            root, tones = CHORDS[name]
            t0 = (bar0 + b) * self.bar
            if pad:
                for m in tones:
                    self.play("pad", t0, m, 4, "pad", pad)
            if arp:
                order = [0, 1, 2, 1, 0, 1, 2, 1] if arp_timbre == "pluck" else [0, 2, 1, 2, 0, 2, 1, 2]
                for i, j in enumerate(order):
                    m = tones[j] + arp_octave + (12 if i in (2, 6) and arp_timbre == "bell" else 0)
                    self.play("arp", t0 + i * self.beat / 2, m, 0.45, arp_timbre, arp * (1.0 if i % 2 == 0 else 0.75))
            if bass:
                if bass_style == "bounce":
                    pat = [(0, root, 1), (1.5, root, 0.5), (2, root + 7, 1), (3, root + 12, 0.5), (3.5, root + 7, 0.5)]
                else:  # long notes with a pickup
                    pat = [(0, root, 2.5), (2.5, root, 0.5), (3, root + 7, 1)]
                for beat, m, ln in pat:
                    self.play("bass", t0 + beat * self.beat, m - 12 if m > 50 else m, ln * 0.9, "bass", bass)

    def beat_bar(self, bar, style, fill=False):
        d, t0, bt = self.drums, bar * self.bar, self.beat
        add = lambda when, smp, g: add_at(self.tracks["drums"], self.sr, t0 + when * bt, smp, g)
        if style == "hats":
            for i in range(8):
                add(i / 2, d.hat, 0.5 if i % 2 else 0.8)
            return
        if style in ("basic", "full"):
            add(0, d.kick, 1.0)
            add(2, d.kick, 1.0)
            if style == "full":
                add(2.5, d.kick, 0.7)
            add(1, d.snare, 0.8)
            add(3, d.snare, 0.8)
            for i in range(8):
                add(i / 2, d.hat, 0.45 if i % 2 else 0.7)
            if style == "full":
                add(3.5, d.open_hat, 0.7)
        if style == "half":  # a laid-back groove: snare on three only
            add(0, d.kick, 1.0)
            add(1.75, d.kick, 0.6)
            add(2.5, d.kick, 0.8)
            add(2, d.snare, 0.85)
            for i in range(16):
                add(i / 4, d.hat, [0.7, 0.3, 0.5, 0.3][i % 4])
        if fill:
            for i in range(4):
                add(3 + i / 4, d.snare, 0.35 + 0.15 * i)

    def crash(self, bar, gain=0.8):
        add_at(self.tracks["drums"], self.sr, bar * self.bar, self.drums.crash, gain)

    def mix(self, gains, echo_beats, reverb):
        sr = self.sr
        lead = self.tracks["lead"] + self.tracks["harm"]
        d = int(echo_beats * self.beat * sr)
        echo = np.zeros(self.n)
        for r in range(1, 5):
            echo[d * r:] += lead[:-d * r] * (0.32 ** r)
        music = (gains["lead"] * (lead + echo) + gains["pad"] * self.tracks["pad"] + gains["arp"] * self.tracks["arp"]
                 + gains["bass"] * self.tracks["bass"] + gains["drums"] * self.tracks["drums"])
        send = gains["lead"] * lead + gains["pad"] * self.tracks["pad"] + gains["arp"] * self.tracks["arp"]
        wet = convolve(send, room_ir(sr, 1.6, 0.4, 99))[: self.n]
        out = music + reverb * wet
        # a soft knee tames the loudest drum hits without touching the rest
        out = out / (np.max(np.abs(out)) + 1e-12)
        knee = 0.7
        over = np.abs(out) > knee
        out[over] = np.sign(out[over]) * (knee + (1 - knee) * np.tanh((np.abs(out[over]) - knee) / (1 - knee)))
        t = np.arange(self.n) / sr
        out *= np.clip((self.n / sr - t) / 2.5, 0, 1) ** 0.5   # the final chord rings out, then silence
        return fade_edges(out, sr, 0.005, 0.05)


def music_bright(sr=44100):
    """Upbeat piece in C major, 116 BPM, 32 bars (about 69 s): the normal level's music."""
    s = Song(sr, 116, 32, seed=101)
    a_melody = [
        [(76, 2), (79, 2), (84, 3), (83, 1)], [(79, 4), (74, 2), (79, 2)],
        [(76, 2), (72, 2), (76, 2), (81, 2)], [(79, 3), (77, 1), (76, 2), (72, 2)],
        [(76, 2), (79, 2), (84, 2), (86, 2)], [(83, 4), (79, 2), (81, 1), (83, 1)],
        [(84, 3), (83, 1), (81, 2), (76, 2)], [(77, 2), (79, 2), (74, 4)],
    ]
    a_harm = [[(m - 4 if m is not None else None, l) for m, l in bar] for bar in a_melody]
    b_melody = [
        [(81, 2), (84, 2), (81, 2), (77, 2)], [(79, 2), (83, 2), (86, 4)],
        [(83, 2), (79, 2), (76, 2), (79, 2)], [(81, 6), (None, 2)],
        [(77, 2), (81, 2), (84, 2), (81, 2)], [(86, 3), (84, 1), (83, 2), (79, 2)],
        [(84, 6), (79, 2)], [(76, 2), (79, 2), (84, 4)],
    ]
    a_chords = ["C", "G", "Am", "F", "C", "G", "Am", "F"]
    b_chords = ["F", "G", "Em", "Am", "F", "G", "C", "C"]
    # intro, bars 0-3
    s.chords(0, ["C", "F", "C", "G"], pad=1.0, arp=0.6)
    s.chords(2, ["C", "G"], bass=0.9)
    for b in range(4):
        s.beat_bar(b, "hats" if b < 2 else "basic", fill=(b == 3))
    # A, bars 4-11
    s.crash(4)
    s.chords(4, a_chords, pad=0.8, bass=1.0, arp=0.35)
    s.melody(4, a_melody)
    for b in range(4, 12):
        s.beat_bar(b, "basic", fill=(b == 11))
    # B, bars 12-19
    s.crash(12)
    s.chords(12, b_chords, pad=1.0, arp=0.6, bass=1.0)
    s.melody(12, b_melody)
    for b in range(12, 20):
        s.beat_bar(b, "full", fill=(b == 19))
    # A again, with a harmony line a third below, bars 20-27
    s.crash(20)
    s.chords(20, a_chords, pad=0.8, bass=1.0, arp=0.45)
    s.melody(20, a_melody)
    s.melody(20, a_harm, track="harm", gain=0.45)
    for b in range(20, 28):
        s.beat_bar(b, "full", fill=(b == 27))
    # outro, bars 28-31: a last phrase settling on the tonic
    s.crash(28)
    s.chords(28, ["F", "G", "C"], pad=0.9, bass=1.0, arp=0.4)
    s.melody(28, [[(77, 2), (76, 2), (74, 2), (72, 2)], [(71, 2), (74, 2), (79, 4)], [(72, 8)]])
    s.beat_bar(28, "basic")
    s.beat_bar(29, "basic", fill=True)
    s.crash(30, 0.9)
    add_at(s.tracks["drums"], sr, 30 * s.bar, s.drums.kick, 1.0)
    for m in (60, 64, 67, 72):
        s.play("pad", 30 * s.bar, m, 8, "pad", 1.0)
    s.play("bass", 30 * s.bar, 36, 6, "bass", 1.0)
    return s.mix({"lead": 0.55, "pad": 0.5, "arp": 0.35, "bass": 0.6, "drums": 0.55}, 0.75, 0.25)


def music_mellow(sr=22050):
    """Calm piece in A minor, 100 BPM, 32 bars (about 80 s): the blind level's music."""
    s = Song(sr, 100, 32, seed=202)
    a_melody = [
        [(76, 3), (72, 1), (69, 2), (72, 2)], [(77, 2), (76, 2), (72, 4)],
        [(79, 3), (76, 1), (72, 2), (76, 2)], [(74, 4), (71, 2), (74, 2)],
        [(76, 2), (81, 2), (79, 2), (76, 2)], [(77, 2), (81, 2), (84, 4)],
        [(79, 3), (77, 1), (76, 2), (74, 2)], [(74, 2), (71, 2), (76, 4)],
    ]
    b_melody = [
        [(77, 2), (81, 2), (86, 2), (84, 2)], [(81, 4), (76, 4)],
        [(77, 2), (79, 2), (81, 2), (84, 2)], [(83, 6), (79, 2)],
        [(86, 3), (84, 1), (81, 2), (77, 2)], [(76, 2), (81, 2), (84, 2), (81, 2)],
        [(80, 4), (83, 2), (80, 2)], [(76, 6), (None, 2)],
    ]
    a_chords = ["Am", "F", "C", "G", "Am", "F", "C", "G"]
    b_chords = ["Dm", "Am", "F", "G", "Dm", "Am", "E", "E"]
    counter = [[(m, 8)] for m in (69, 69, 67, 67, 69, 72, 67, 71)]
    s.chords(0, ["Am", "F", "C", "G"], pad=1.0, arp=0.7, arp_timbre="bell", arp_octave=0)
    for b in (2, 3):
        s.beat_bar(b, "hats")
    s.chords(4, a_chords, pad=0.8, arp=0.45, arp_timbre="bell", arp_octave=0, bass=1.0, bass_style="long")
    s.melody(4, a_melody, timbre="flute")
    for b in range(4, 12):
        s.beat_bar(b, "half", fill=(b == 11))
    s.crash(12, 0.6)
    s.chords(12, b_chords, pad=1.0, arp=0.55, arp_timbre="bell", arp_octave=0, bass=1.0, bass_style="long")
    s.melody(12, b_melody, timbre="flute")
    for b in range(12, 20):
        s.beat_bar(b, "half", fill=(b == 19))
    s.crash(20, 0.6)
    s.chords(20, a_chords, pad=0.8, arp=0.55, arp_timbre="bell", arp_octave=0, bass=1.0, bass_style="long")
    s.melody(20, a_melody, timbre="flute")
    s.melody(20, counter, track="harm", timbre="pluck", gain=0.5)
    for b in range(20, 28):
        s.beat_bar(b, "half", fill=(b == 27))
    s.crash(28, 0.5)
    s.chords(28, ["F", "G", "Am"], pad=0.9, arp=0.5, arp_timbre="bell", arp_octave=0, bass=1.0, bass_style="long")
    s.melody(28, [[(77, 2), (76, 2), (74, 2), (72, 2)], [(71, 4), (74, 4)], [(69, 8)]], timbre="flute")
    s.beat_bar(28, "half")
    s.beat_bar(29, "half", fill=True)
    s.crash(30, 0.6)
    for m in (57, 64, 69, 72):
        s.play("pad", 30 * s.bar, m, 8, "pad", 1.0)
    s.play("bass", 30 * s.bar, 33, 6, "bass", 1.0)
    return s.mix({"lead": 0.6, "pad": 0.55, "arp": 0.4, "bass": 0.6, "drums": 0.42}, 0.75, 0.3)


def make_sounds(out):
    os.makedirs(out, exist_ok=True)
    encode_mp3(os.path.join(out, "jump.mp3"), normalise(sfx_jump(), 0.8), 44100, 128)
    encode_ogg(os.path.join(out, "move.ogg"), normalise(sfx_move(), 0.7), 44100)
    write_wav(os.path.join(out, "explosion.wav"), normalise(sfx_explosion(), 0.89), 44100)
    write_wav(os.path.join(out, "finishLine.wav"), normalise(sfx_finish(), 0.85), 44100)
    encode_mp3(os.path.join(out, "clapping.mp3"), normalise(sfx_applause(), 0.8), 44100, 128)
    encode_mp3(os.path.join(out, "backgroundMusic.mp3"), normalise(music_bright(), 0.85), 44100, 128)
    write_wav(os.path.join(out, "backgroundMusic.wav"), normalise(music_mellow(), 0.89), 22050)


def main(argv):
    ap = argparse.ArgumentParser(description="Generate driftblock's images and sounds.")
    ap.add_argument("--out", default=os.path.join(ROOT, "assets"),
                    help="assets directory (images here, sounds in its Audio/ folder)")
    ap.add_argument("--icons", default=os.path.join(ROOT, "packaging", "icons"),
                    help="directory for the application icons (driftblock-SIZE.png)")
    ap.add_argument("--only", choices=("images", "sounds", "icons"), help="make only one part")
    args = ap.parse_args(argv)
    for tool in ("lame", "oggenc"):
        if args.only not in ("images", "icons") and shutil.which(tool) is None:
            sys.exit("gen_assets: the encoder '%s' is not installed" % tool)
    if args.only in (None, "images"):
        make_images(args.out)
    if args.only in (None, "icons"):
        make_icons(args.icons)
    if args.only in (None, "sounds"):
        make_sounds(os.path.join(args.out, "Audio"))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
