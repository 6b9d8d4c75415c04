/*
 * kajiyaHair: a surface shader for hair drawn as curves.
 *
 * A curve is a ribbon too thin to have a normal worth shading, so the light is taken
 * along the strand instead (Kajiya and Kay's model): the tangent dPdv runs from root to
 * tip, diffuse light falls off with the sine of the angle between the tangent and the
 * light, and the highlight lies on the cone of directions that mirrors the light about
 * the strand. Every light is gathered from all around, as a strand is lit from both
 * sides.
 *
 * The colour is the hair's own (Cs, from the hair file's colours or the groom's
 * default), darkened from rootcolor at the root (v = 0) to tipcolor at the tip (v = 1):
 * hair is darker where it is packed near the scalp.
 */
surface kajiyaHair(
    float Ka = 0.1;                                   /* ambient light taken */
    float Kd = 0.6;                                   /* light scattered about the strand */
    float Ks = 0.35;                                  /* strength of the highlight */
    float roughness = 0.08;                           /* wider highlight as it grows */
    color specularcolor = color "rgb" (1, 0.95, 0.85);
    color rootcolor = color "rgb" (0.45, 0.4, 0.35);  /* multiplies Cs at the root */
    color tipcolor = color "rgb" (1, 1, 1)            /* multiplies Cs at the tip */
)
{
    vector T = normalize(dPdv);
    vector In = normalize(I);
    float cosTI = T . In;
    float sinTI = sqrt(max(0, 1 - cosTI * cosTI));
    /* 1 / roughness as the highlight's exponent; a zero roughness is a sharp highlight,
       not a division by zero. */
    float exponent = 1 / max(roughness, 0.001);

    color diffuse = 0;
    color specular = 0;
    illuminance (P) {
        vector Ln = normalize(L);
        float cosTL = T . Ln;
        float sinTL = sqrt(max(0, 1 - cosTL * cosTL));
        diffuse += Cl * sinTL;
        /* The cosine of the angle between the view and the cone of mirrored light. */
        specular += Cl * pow(max(0, cosTL * cosTI + sinTL * sinTI), exponent);
    }

    color base = Cs * mix(rootcolor, tipcolor, v);
    Oi = Os;
    Ci = Oi * (base * (Ka * ambient() + Kd * diffuse) + Ks * specularcolor * specular);
}
