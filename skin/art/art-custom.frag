  <circle cx="0" cy="0" r="240" fill="url(#glow)"/>
  <circle cx="600" cy="400" r="220" fill="url(#glowSoft)"/>
