#version 120
// One chunk of up to 64 points of a periodic function (x, y pairs in
// "segments", pixels, y upwards), drawn as an anti-aliased line of
// "thickness" with a soft glow of "glow_size" and, with fill_under_curve, a
// fill from the zero line ("bipolar") or the bottom margin towards the
// curve. The scanner highlight (feedback_type 1 hard, 2 vertical bar, else
// smooth) brightens the part of the curve and fill left of feedback_x0.
uniform float segments[128];
uniform int nb_segments;
uniform float width;
uniform float total_width;
uniform float offset_x;
uniform float height;
uniform int iter;
uniform float time;
uniform int looped;
uniform float thickness;
uniform float glow_size;
uniform int fill_under_curve;
uniform float alpha_fill;
uniform int bipolar;
uniform vec4 color;
uniform int curve_feedback;
uniform int fill_feedback;
uniform float feedback_width;
uniform float feedback_x0;
uniform float feedback_x1;
uniform vec4 feedback_color;
uniform int feedback_type;
uniform int stereo;
uniform float margin_bottom;
varying vec2 vTexCoord;
varying vec4 vColour;

const float kFillAlpha = 0.22;
const float kGlowAlpha = 0.35;

float DistanceToSegment(vec2 p, vec2 a, vec2 b)
{
    vec2 ab = b - a;
    float t = clamp(dot(p - a, ab) / max(dot(ab, ab), 0.0001), 0.0, 1.0);
    return length(p - (a + t * ab));
}

/// How much of the scanner highlight lies on column x: 1 at the position, fading behind it.
float Scanner(float x)
{
    float behind = feedback_x0 - x;
    if (looped == 1 && behind < 0.0)
        behind += total_width;
    if (feedback_type == 2)
        return abs(x - feedback_x0) < 1.5 ? 1.0 : 0.0;
    if (behind < 0.0 || behind > feedback_width)
        return 0.0;
    if (feedback_type == 1)
        return 1.0;
    return 1.0 - behind / max(feedback_width, 1.0);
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
    float halfLine = thickness * 0.5;
    float line = 1.0 - smoothstep(halfLine, halfLine + 1.0, nearest);
    float glow = glow_size > 0.0 ? kGlowAlpha * (1.0 - smoothstep(halfLine, halfLine + glow_size, nearest)) : 0.0;
    float base = bipolar == 1 ? height * 0.5 : margin_bottom;
    float fill = 0.0;
    if (fill_under_curve == 1 && curveY >= 0.0 && p.y >= min(base, curveY) && p.y <= max(base, curveY))
        fill = kFillAlpha * alpha_fill;
    float scan = Scanner(p.x);
    vec4 curveColour = curve_feedback == 1 ? mix(color, feedback_color, scan) : color;
    vec4 fillColour = fill_feedback == 1 ? mix(color, feedback_color, scan) : color;
    float fillAlpha = fill * (fill_feedback == 1 ? 1.0 + scan : 1.0);
    // Premultiplied output: the line over the fill.
    float lineA = max(line, glow) * curveColour.a;
    float fillA = clamp(fillAlpha, 0.0, 1.0) * fillColour.a * (1.0 - lineA);
    gl_FragColor = vec4(curveColour.rgb * lineA + fillColour.rgb * fillA, lineA + fillA);
}
