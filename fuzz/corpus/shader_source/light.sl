light spotlight_hair(
    float intensity = 1;
    color lightcolor = 1;
    point from = point "shader" (0,0,0);	/* tab before the comment */
    point to = point "shader" (0,0,1);
    float coneangle = radians(30);
    float conedeltaangle = radians(5);
    float beamdistribution = 2;
    string shadowname = "";
    float samples = 16, blur = 0.01;
    uniform float __nondiffuse = 0, __nonspecular = 0;
    output varying float __inShadow = 0;)
{
    illuminate(from, normalize(to - from), coneangle) { Cl = intensity * lightcolor; }
}
