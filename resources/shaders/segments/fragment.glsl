#version 120
// The curve pass: one chunk of up to 64 points of a polyline (x, y pairs in
// "segments"), drawn as an anti-aliased 1.5-pixel line plus a soft fill
// below it, over the chunk's quad from offset_x to offset_x + width.
uniform float segments[128];
uniform int nb_segments;
uniform float width;
uniform float total_width;
uniform float offset_x;
uniform float height;
uniform int iter;
varying vec2 vTexCoord;
varying vec4 vColour;

const float kHalfLine = 0.75;
const float kFillAlpha = 0.25;

float DistanceToSegment(vec2 p, vec2 a, vec2 b)
{
    vec2 ab = b - a;
    float t = clamp(dot(p - a, ab) / max(dot(ab, ab), 0.0001), 0.0, 1.0);
    return length(p - (a + t * ab));
}

void main()
{
    vec2 p = vec2(offset_x + vTexCoord.x * width, vTexCoord.y * height);
    float nearest = 1.0e6;
    float curveY = -1.0;
    for (int i = 0; i < 63; ++i)
    {
        if (i + 1 >= nb_segments)
            break;
        vec2 a = vec2(segments[2 * i], segments[2 * i + 1]);
        vec2 b = vec2(segments[2 * i + 2], segments[2 * i + 3]);
        nearest = min(nearest, DistanceToSegment(p, a, b));
        if (p.x >= a.x && p.x <= b.x && b.x > a.x)
            curveY = mix(a.y, b.y, (p.x - a.x) / (b.x - a.x));
    }
    float line = 1.0 - smoothstep(kHalfLine, kHalfLine + 1.0, nearest);
    float fill = (curveY >= 0.0 && p.y <= curveY) ? kFillAlpha : 0.0;
    float alpha = max(line, fill) * vColour.a;
    gl_FragColor = vec4(vColour.rgb * alpha, alpha);
}
