// A box blur of the snapshot: (2 * sampleNum + 1)^2 taps spread over blurRadius pixels.
#ifdef GL_ES
precision mediump float;
#endif

varying vec4 v_fragmentColor;
varying vec2 v_texCoord;

uniform vec2 resolution;
uniform float blurRadius;
uniform float sampleNum;

void main()
{
    vec4 sum = vec4(0.0);
    float count = 0.0;
    vec2 unit = vec2(1.0) / resolution;
    float step = blurRadius / max(sampleNum, 1.0);
    for (float y = -3.0; y <= 3.0; y += 1.0) {
        for (float x = -3.0; x <= 3.0; x += 1.0) {
            if (abs(x) > sampleNum || abs(y) > sampleNum) continue;
            sum += texture2D(CC_Texture0, v_texCoord + vec2(x, y) * step * unit);
            count += 1.0;
        }
    }
    gl_FragColor = v_fragmentColor * (sum / max(count, 1.0));
}
