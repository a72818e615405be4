#version 120
// Motion blur along Y: a tent-weighted average of the texels within
// blurSize pixels each side, scaled by bloom. The texture holds premultiplied
// colour, so averaging it directly keeps edges against transparency clean.
uniform sampler2D texture0;
uniform float height;
uniform float blurSize;
uniform float bloom;
varying vec2 vTexCoord;

const int kMaxReach = 64;

void main()
{
    float reach = clamp(blurSize, 1.0, float(kMaxReach));
    vec2 texel = vec2(0.0, 1.0 / max(height, 1.0));
    vec4 sum = vec4(0.0);
    float weights = 0.0;
    for (int i = -kMaxReach; i <= kMaxReach; ++i)
    {
        float x = float(i);
        if (abs(x) > reach)
            continue;
        float w = 1.0 - abs(x) / (reach + 1.0);
        sum += w * texture2D(texture0, vTexCoord + x * texel);
        weights += w;
    }
    gl_FragColor = bloom * sum / weights;
}
