/* Plastic with a specular tint. */
surface plastic(float Ks = .5, Kd = .5, Ka = 1, roughness = .1;
                color specularcolor = 1)
{
    normal Nf = faceforward(normalize(N), I);
    Oi = Os;
    Ci = Os * (Cs * (Ka * ambient() + Kd * diffuse(Nf)) +
               specularcolor * Ks * specular(Nf, -normalize(I), roughness));
}
