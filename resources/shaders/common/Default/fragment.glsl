#version 120
// The fixed-function look: the vertex colour as it is.
varying vec2 vTexCoord;
varying vec4 vColour;

void main()
{
    gl_FragColor = vColour;
}
