"""Geometry for the models: lists of (position, normal, uv) triangle corners in metres, +Y up.
Shapes are built around the origin and then moved, turned and scaled; normals follow. The
winding is settled when a mesh is written (gltf.outward)."""

import math


def quad(a, b, c, d, normal, uv=((0, 1), (1, 1), (1, 0), (0, 0))):
    """Corners a, b, c, d in order round the face."""
    return [(a, normal, uv[0]), (b, normal, uv[1]), (c, normal, uv[2]),
            (a, normal, uv[0]), (c, normal, uv[2]), (d, normal, uv[3])]


def _norm(v):
    n = math.sqrt(sum(c * c for c in v)) or 1.0
    return tuple(c / n for c in v)


# --- moving shapes --------------------------------------------------------------------------

def move(tris, offset):
    ox, oy, oz = offset
    return [((p[0] + ox, p[1] + oy, p[2] + oz), n, uv) for p, n, uv in tris]


def scale(tris, s):
    sx, sy, sz = (s, s, s) if isinstance(s, (int, float)) else s
    return [((p[0] * sx, p[1] * sy, p[2] * sz), _norm((n[0] / sx, n[1] / sy, n[2] / sz)), uv)
            for p, n, uv in tris]


def _rotate(tris, degrees, axis):
    c, s = math.cos(math.radians(degrees)), math.sin(math.radians(degrees))

    def r(v):
        x, y, z = v
        if axis == 0:
            return (x, y * c - z * s, y * s + z * c)
        if axis == 1:
            return (x * c + z * s, y, -x * s + z * c)
        return (x * c - y * s, x * s + y * c, z)
    return [(r(p), r(n), uv) for p, n, uv in tris]


def rot_x(tris, degrees):
    return _rotate(tris, degrees, 0)


def rot_y(tris, degrees):
    return _rotate(tris, degrees, 1)


def rot_z(tris, degrees):
    return _rotate(tris, degrees, 2)


def uv_rect(tris, u0, v0, u1, v1):
    """Squeezes the shape's 0..1 uvs into one rectangle of a texture."""
    return [(p, n, (u0 + uv[0] * (u1 - u0), v0 + uv[1] * (v1 - v0))) for p, n, uv in tris]


# --- solids ---------------------------------------------------------------------------------

def cuboid(size, center=(0, 0, 0), faces=None):
    """A box; each face shows the whole texture, or faces[name] = (u0, v0, u1, v1) of it
    (names "front" +z, "back", "left" -x, "right", "top", "bottom")."""
    x, y, z = (s / 2 for s in size)
    sides = {
        "front": (((-x, -y, z), (x, -y, z), (x, y, z), (-x, y, z)), (0, 0, 1)),
        "right": (((x, -y, z), (x, -y, -z), (x, y, -z), (x, y, z)), (1, 0, 0)),
        "back": (((x, -y, -z), (-x, -y, -z), (-x, y, -z), (x, y, -z)), (0, 0, -1)),
        "left": (((-x, -y, -z), (-x, -y, z), (-x, y, z), (-x, y, -z)), (-1, 0, 0)),
        "top": (((-x, y, z), (x, y, z), (x, y, -z), (-x, y, -z)), (0, 1, 0)),
        "bottom": (((-x, -y, -z), (x, -y, -z), (x, -y, z), (-x, -y, z)), (0, -1, 0)),
    }
    tris = []
    for name, (corners, normal) in sides.items():
        u0, v0, u1, v1 = (faces or {}).get(name, (0, 0, 1, 1))
        tris += quad(*corners, normal, ((u0, v1), (u1, v1), (u1, v0), (u0, v0)))
    return move(tris, center)


def lathe(profile, segments=16, v_range=(0.0, 1.0), crease=50):
    """A solid of revolution round +Y: profile is (radius, y) from bottom to top. The texture's
    u goes once round, its v runs along the profile (top of the texture at the profile's end)
    within v_range. Corners sharper than `crease` degrees stay sharp."""
    seg_normals = []
    for (r0, y0), (r1, y1) in zip(profile, profile[1:]):
        seg_normals.append(_norm((y1 - y0, -(r1 - r0))))  # (radial, y)
    lengths = [0.0]
    for (r0, y0), (r1, y1) in zip(profile, profile[1:]):
        lengths.append(lengths[-1] + math.hypot(r1 - r0, y1 - y0))
    total = lengths[-1] or 1.0
    va, vb = v_range
    limit = math.cos(math.radians(crease))

    def point_normal(i, seg):
        own = seg_normals[seg]
        other = seg - 1 if i == seg else seg + 1
        if 0 <= other < len(seg_normals):
            o = seg_normals[other]
            if own[0] * o[0] + own[1] * o[1] >= limit:
                return _norm((own[0] + o[0], own[1] + o[1]))
        return own

    tris = []
    for s in range(len(seg_normals)):
        ends = []
        for i in (s, s + 1):
            r, y = profile[i]
            nr, ny = point_normal(i, s)
            v = vb - (vb - va) * lengths[i] / total
            ends.append((r, y, nr, ny, v))
        for k in range(segments):
            a0, a1 = 2 * math.pi * k / segments, 2 * math.pi * (k + 1) / segments
            corners = []
            for a, u in ((a0, k / segments), (a1, (k + 1) / segments)):
                ca, sa = math.cos(a), math.sin(a)
                for r, y, nr, ny, v in ends:
                    corners.append(((r * sa, y, r * ca), (nr * sa, ny, nr * ca), (u, v)))
            b0, t0, b1, t1 = corners
            if ends[0][0] > 1e-6:
                tris += [b0, b1, t1]
            if ends[1][0] > 1e-6:
                tris += [b0, t1, t0]
    return tris


def sphere_profile(radius=1.0, rings=10, squash=1.0, bulge=None):
    """(radius, y) of a sphere from its south pole up; `bulge(t)` (t 0..1 upwards) scales the
    radius for pear, egg and apple shapes."""
    pts = []
    for i in range(rings + 1):
        t = i / rings
        a = math.pi * (t - 0.5)
        r = radius * math.cos(a) * (bulge(t) if bulge else 1.0)
        pts.append((max(r, 0.0) if 0 < i < rings else 0.0, radius * squash * math.sin(a)))
    return pts


def cylinder(radius, height, segments=16, y0=0.0, v_range=(0.0, 1.0)):
    return lathe([(0, y0), (radius, y0), (radius, y0 + height), (0, y0 + height)], segments,
                 v_range)


def tube(path, radii, segments=8, closed=False):
    """A tube along a path of points with a radius at each; ends capped unless closed."""
    n = len(path)
    rings = []
    for i in range(n):
        a = path[i - 1] if (i > 0 or closed) else path[i]
        b = path[(i + 1) % n] if (i < n - 1 or closed) else path[i]
        t = _norm(tuple(b[k] - a[k] for k in range(3)))
        ref = (0, 1, 0) if abs(t[1]) < 0.9 else (1, 0, 0)
        u = _norm((t[1] * ref[2] - t[2] * ref[1], t[2] * ref[0] - t[0] * ref[2],
                   t[0] * ref[1] - t[1] * ref[0]))
        w = (t[1] * u[2] - t[2] * u[1], t[2] * u[0] - t[0] * u[2], t[0] * u[1] - t[1] * u[0])
        ring = []
        for k in range(segments + 1):
            a_ = 2 * math.pi * k / segments
            d = tuple(math.cos(a_) * u[j] + math.sin(a_) * w[j] for j in range(3))
            ring.append((tuple(path[i][j] + radii[i] * d[j] for j in range(3)), d,
                         (k / segments, i / max(n - 1, 1))))
        rings.append(ring)
    tris = []
    last = n if closed else n - 1
    for i in range(last):
        r0, r1 = rings[i], rings[(i + 1) % n]
        for k in range(segments):
            tris += [r0[k], r0[k + 1], r1[k + 1], r0[k], r1[k + 1], r1[k]]
    if not closed:
        for ring, sign in ((rings[0], -1), (rings[-1], 1)):
            c = tuple(sum(v[0][j] for v in ring[:-1]) / segments for j in range(3))
            other = rings[1] if sign < 0 else rings[-2]
            oc = tuple(sum(v[0][j] for v in other[:-1]) / segments for j in range(3))
            nrm = _norm(tuple(c[j] - oc[j] for j in range(3)))
            for k in range(segments):
                tris += [(c, nrm, (0.5, 0.5)), (ring[k][0], nrm, (0.5, 0.5)),
                         (ring[k + 1][0], nrm, (0.5, 0.5))]
    return tris


def torus(major, minor, segments=16, sides=6):
    path = [(major * math.cos(2 * math.pi * i / segments), 0.0,
             major * math.sin(2 * math.pi * i / segments)) for i in range(segments)]
    return tube(path, [minor] * segments, sides, closed=True)


def leaf(length, width, bend=0.3, steps=4):
    """A flat, two-sided leaf from the origin along +Y, curling out along +Z."""
    tris = []
    pts = []
    for i in range(steps + 1):
        t = i / steps
        w = width * math.sin(math.pi * min(t * 1.1, 1.0)) / 2 if i < steps else 0.0
        pts.append((w, length * t, bend * length * t * t))
    for side in (1, -1):
        for i in range(steps):
            (w0, y0, z0), (w1, y1, z1) = pts[i], pts[i + 1]
            dz, dy = z1 - z0, y1 - y0
            n = _norm((0, -dz * side, dy * side))
            quad_ = quad((-w0, y0, z0), (w0, y0, z0), (w1, y1, z1), (-w1, y1, z1), n,
                         ((0, 1 - i / steps), (1, 1 - i / steps), (1, 1 - (i + 1) / steps),
                          (0, 1 - (i + 1) / steps)))
            tris += quad_
    return tris


def panel(width, height, center=(0, 0, 0)):
    """A one-sided rectangle facing +Z (labels, screens, signs)."""
    x, y = width / 2, height / 2
    return move(quad((-x, -y, 0), (x, -y, 0), (x, y, 0), (-x, y, 0), (0, 0, 1)), center)
