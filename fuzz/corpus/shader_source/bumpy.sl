displacement bumpy(float Km = 1; string texturename = "bump.tex"; float amp[3] = {1, 2, 3}) {
  P += Km * N;
  N = calculatenormal(P);
}
