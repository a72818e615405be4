#version 120
// One pass of a separable Gaussian blur along Y: the taps reach three
// sigmas each side; the sum is scaled by glowMultiplier.
uniform sampler2D sourceTexture;
uniform float height;
uniform float sigma;
uniform float glowMultiplier;
varying vec2 vTexCoord;

const int kMaxRadius = 32;

void main()
{
    float s = max(sigma, 0.0001);
    int radius = int(min(ceil(3.0 * s), float(kMaxRadius)));
    vec2 texel = vec2(0.0, 1.0 / height);
    vec4 sum = vec4(0.0);
    float weights = 0.0;
    for (int i = -kMaxRadius; i <= kMaxRadius; ++i)
    {
        if (i < -radius || i > radius)
            continue;
        float x = float(i);
        float w = exp(-(x * x) / (2.0 * s * s));
        sum += w * texture2D(sourceTexture, vTexCoord + x * texel);
        weights += w;
    }
    gl_FragColor = glowMultiplier * sum / weights;
}
