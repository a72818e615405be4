#version 120
// The legacy pipeline's vertex, texture coordinate and colour, through the
// fixed-function matrix stack that the drawing helpers set.
varying vec2 vTexCoord;
varying vec4 vColour;

void main()
{
    vTexCoord = gl_MultiTexCoord0.xy;
    vColour = gl_Color;
    gl_Position = gl_ModelViewProjectionMatrix * gl_Vertex;
}
