  <circle cx="600" cy="0" r="260" fill="url(#glow)"/>
  <circle cx="0" cy="400" r="240" fill="url(#glowSoft)"/>
  <g fill="none" stroke="#227EFA" stroke-width="1.2">
    <path d="M-20 352C120 300 260 392 400 346S560 300 620 318" stroke-opacity="0.10"/>
    <path d="M-20 372C140 326 280 408 420 366S580 326 620 342" stroke-opacity="0.07"/>
    <path d="M-20 392C160 352 300 420 440 386S600 352 620 366" stroke-opacity="0.05"/>
  </g>
