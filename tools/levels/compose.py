"""Levels put together from authored pieces, left to right from the hero's spot: each piece is a
short stretch of play (a guard, a ledge, a saw before a guard...) laid at the running x, and the
ground runs under them all except where a piece digs a pit. What comes out is a row of the levels'
table in make_levels.py, so a composed level is written exactly like a hand-made one.

    compose("Glass House", (0.6, 0.8, 0.9), [guards(1), glass(), guards(2), hostage()])

Pieces are made by the functions below; each returns a function that lays the piece at x into a
Layout and says how wide it was."""

START = 2.5  # where the first piece begins: a short run-up from the hero at 0


class Layout:
    def __init__(self):
        self.gaps, self.platforms, self.spikes = [], [], []
        self.enemies, self.hostages, self.bosses, self.hazards, self.keys = [], [], [], [], []


def guards(n=1, spacing=2.2):
    """n enemies standing on the ground."""
    def lay(at, x):
        for i in range(n):
            at.enemies.append((x + 0.8 + i * spacing, 0))
        return 0.8 + (n - 1) * spacing + 1.6
    return lay


def ledge(top=1.4, width=2.6, enemy=True, key=False):
    """A platform, with an enemy on it and maybe a key over it."""
    def lay(at, x):
        cx = x + width / 2 + 0.3
        at.platforms.append((cx, top, width))
        if enemy:
            at.enemies.append((cx, top))
        if key:
            at.keys.append((cx, top + 2.6))
        return width + 0.9
    return lay


def stairs(steps=3, rise=1.0, run=2.6, enemies=True):
    """Platforms climbing one after another, an enemy on each (or on the top one only)."""
    def lay(at, x):
        for i in range(steps):
            cx, top = x + 1.3 + i * run, rise * (i + 1)
            at.platforms.append((cx, top, 2.2))
            if enemies is True or (enemies == "top" and i == steps - 1):
                at.enemies.append((cx, top))
        return steps * run + 0.6
    return lay


def pit(width=3.0, saw_over=False):
    """A gap in the ground with spikes at the bottom; maybe a saw spinning over its middle."""
    def lay(at, x):
        at.gaps.append((x + 0.4, x + 0.4 + width))
        # Shallow enough to climb out of: a fall costs time, not the level.
        at.spikes.append((x + 0.4, x + 0.4 + width, -0.8))
        if saw_over:
            at.hazards.append(("Saw", x + 0.4 + width / 2, 1.4))
        return width + 0.8
    return lay


def saw(height=0.3, guard=True):
    """A saw low on the way with an enemy just past it, who lands on it when knocked back."""
    def lay(at, x):
        at.hazards.append(("Saw", x + 0.8, height))
        if guard:
            at.enemies.append((x + 2.2, 0))
        return 3.4 if guard else 1.8
    return lay


def press(guard=True):
    """A press over the way with an enemy standing just clear of its plate."""
    def lay(at, x):
        at.hazards.append(("Press", x + 1.2, 1.7))
        if guard:
            at.enemies.append((x + 2.9, 0))
        return 4.2 if guard else 2.6
    return lay


def barrels(count=2, guards_after=1, top=0.0):
    """Explosive barrels with enemies close enough for the blast (on a ledge when top > 0)."""
    def lay(at, x):
        width = count * 0.8 + guards_after * 1.4 + 1.0
        if top > 0:
            at.platforms.append((x + width / 2, top, width))
        for i in range(count):
            at.hazards.append(("ExplosiveBarrel", x + 0.6 + i * 0.8, top))
        for i in range(guards_after):
            at.enemies.append((x + 0.6 + count * 0.8 + 0.7 + i * 1.4, top))
        return width + 0.4
    return lay


def glass(height=1.15, guard=True):
    """A glass wall across the way, too tall to walk past: the hero goes over it. Its guard stands
    a landing's length behind it, not leaning on it, where the hero's blades could not reach."""
    def lay(at, x):
        at.hazards.append(("TransparentWall", x + 0.6, height / 2, height))
        if guard:
            at.enemies.append((x + 2.8, 0))
        return 3.8 if guard else 1.6
    return lay


def wall(guard=True):
    """A brick wall that bursts when something hits it, an enemy behind it."""
    def lay(at, x):
        at.hazards.append(("ShatteringWall", x + 0.6, 0))
        if guard:
            at.enemies.append((x + 2.2, 0))
        return 3.4 if guard else 1.8
    return lay


def hostage(guarded=False):
    """A hostage to touch; maybe an enemy beside it."""
    def lay(at, x):
        at.hostages.append((x + 0.8, 0))
        if guarded:
            at.enemies.append((x + 2.2, 0))
        return 3.2 if guarded else 1.8
    return lay


def boss(guard=False):
    """The brute (four times an enemy's health), maybe with a guard before it."""
    def lay(at, x):
        if guard:
            at.enemies.append((x + 0.8, 0))
        at.bosses.append((x + (3.0 if guard else 1.4), 0))
        return 4.6 if guard else 3.2
    return lay


def key(height=1.4, back=0.0):
    """A key in the air over the running x (or `back` metres before it); takes no room."""
    def lay(at, x):
        at.keys.append((x - back, height))
        return 0.0
    return lay


def gap(width=1.0):
    """Bare ground."""
    return lambda at, x: width


def compose(name, sky, pieces, hurt=0.0, hostage_behind=False):
    """A row of the levels' table. `hurt` is the share of the hero's health one hit of a saw or a
    barrel takes (0 spares it); `hostage_behind` puts a hostage behind the hero's start."""
    at, x = Layout(), START
    for piece in pieces:
        x += piece(at, x)
    end = x + 4.0
    ground, left = [], -6.0
    for g0, g1 in sorted(at.gaps):
        ground.append((left, round(g0, 3), 0))
        left = round(g1, 3)
    ground.append((left, round(end, 3), 0))
    if hostage_behind:
        at.hostages.insert(0, (-3, 0))
    # A key drawn inside someone is hidden by them: keep keys clear of every standing character.
    for kx, ky in at.keys:
        for cx, cy in at.enemies + at.bosses + at.hostages:
            if abs(kx - cx) < 0.7 and cy - 0.3 < ky < cy + 2.4:
                raise ValueError("%s: the key at (%.1f, %.1f) is inside the character at (%.1f, %.1f)"
                                 % (name, kx, ky, cx, cy))
    r = lambda pts: [tuple(round(v, 3) if isinstance(v, float) else v for v in p) for p in pts]
    return dict(name=name, ground=ground, platforms=r(at.platforms), spikes=r(at.spikes), enemies=r(at.enemies),
                hostages=r(at.hostages), boss=r(at.bosses) or None, sky=sky, hazards=r(at.hazards),
                keys=r(at.keys), hurt=hurt)
