#version 120
// One chunk of up to 64 points of a scrolling feedback curve (x, y pairs in
// "segments", pixels, y upwards), drawn as an anti-aliased line of
// "thickness" with a soft glow of "glow_size". white_right brightens the
// newest, rightmost part of the curve; curve_gradient_opacity fades the line
// in from the left. fill_with_alpha fills between the curve and its base
// line (the middle when bipolar, else the bottom), and fill_gradient_opacity
// fades that fill towards the base. pulse makes the glow breathe with time.
uniform float segments[128];
uniform int nb_segments;
uniform float width;
uniform float total_width;
uniform float offset_x;
uniform float height;
uniform int iter;
uniform float time;
uniform float thickness;
uniform float glow_size;
uniform int white_right;
uniform int curve_gradient_opacity;
uniform int fill_with_alpha;
uniform int fill_gradient_opacity;
uniform int pulse;
uniform int bipolar;
uniform vec4 color;
varying vec2 vTexCoord;
varying vec4 vColour;

const float kFillAlpha = 0.25;
const float kGlowAlpha = 0.4;
const float kWhiteShare = 0.15;
const float kPulseSpeed = 3.0;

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
    float across = clamp(p.x / max(total_width, 1.0), 0.0, 1.0);
    float halfLine = thickness * 0.5;
    float line = 1.0 - smoothstep(halfLine, halfLine + 1.0, nearest);
    float breathe = pulse == 1 ? 0.75 + 0.25 * sin(time * kPulseSpeed) : 1.0;
    float glow = glow_size > 0.0
                     ? kGlowAlpha * breathe * (1.0 - smoothstep(halfLine, halfLine + glow_size, nearest))
                     : 0.0;
    vec3 rgb = color.rgb;
    if (white_right == 1)
        rgb = mix(rgb, vec3(1.0), kWhiteShare * smoothstep(0.7, 1.0, across));
    float lineA = max(line, glow) * color.a;
    if (curve_gradient_opacity == 1)
        lineA *= across;
    float fillA = 0.0;
    float base = bipolar == 1 ? height * 0.5 : 0.0;
    if (fill_with_alpha == 1 && curveY >= 0.0 && p.y >= min(base, curveY) && p.y <= max(base, curveY))
    {
        fillA = kFillAlpha * color.a;
        if (fill_gradient_opacity == 1)
            fillA *= abs(p.y - base) / max(abs(curveY - base), 1.0);
    }
    fillA *= 1.0 - lineA;
    // Premultiplied output: the line over the fill.
    gl_FragColor = vec4(rgb * lineA + color.rgb * fillA, lineA + fillA);
}
