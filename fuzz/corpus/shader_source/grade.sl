imager grade(float gain = 1.2, gamma = 1 / 2.2; color tint[2] = {(1,1,1), color "rgb" (0.9,0.95,1)}) { Ci = pow(Ci * gain, gamma); }
