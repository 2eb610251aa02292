<?xml version="1.0" encoding="UTF-8"?>
<!-- ERPtoCRM_FakturaKorygujaca.xsl 1.0: faktura korygująca z systemu ERP (TERPZlecenieSPObject) jako korekta faktury systemu CRM (TCRMZlecenieSPObject) -->
<!-- An ERP invoice correction becomes the CRM correction (type 106) of the
     invoice it corrects; its lines come in pairs, the corrected state
     (TypPozycji 1) and the line of the corrected invoice (no TypPozycji).
     Where each value comes from:
       ZlecenieSP    the ERP object's kind: it picks the CRM document type
       ID            left empty: the CRM gives the document its own id
       EXID          the ERP document's id (TrN_TrNID): what the queue
                     compares with the id it collected
       Numer         the ERP's full number: the CRM keeps it as ZSP_EXID and
                     finds the document by it; an invoice whose number holds
                     neither "PH" nor "FP" is not the mobile system's and is
                     passed over
       FakturyKorygowanejEXID  the full number of the corrected document
                     (NumerKorekty; empty for an invoice)
       KlientEXID, PlatnikEXID the ERP contractor ids (the payer is empty:
                     the buyer pays)
       DataWystawienia, DataRealizacji  the ERP's issue date (TrN_DataWys)
       DataPlatnosci the due date; SposobPlatnosci the ERP payment form name,
                     which the CRM's payment dictionary (category 9) knows
       WartoscBrutto the ERP's gross amount (Kwota)
       Status        "zaakceptowany": the document is issued in the ERP
       StatusPlatnosci 0: not paid (the receivables mark it paid)
       TypKorekty    the ERP's correction kind (empty for an invoice)
     Positions: ProduktEXID the ERP product id, JednostkaEXID the ERP unit
     name, StawkaVatEXID the ERP VAT rate as text (the key of the CRM's VAT
     dictionary, category 14); quantities, prices, discount, TypPozycji and
     NrPozycji as the ERP object carries them (an empty element is read as
     no value: an invoice line has no TypPozycji).
     NOTE: the property names are those of TERPZlecenieSPObject and
     TCRMZlecenieSPObject with their positions. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="xml" indent="yes" encoding="ISO-8859-2" omit-xml-declaration="yes"/>

  <xsl:variable name="doc" select="/classes/class[@classname='TERPZlecenieSPObject']/properties"/>

  <!-- One property named $name with the type and text of the source property $from. -->
  <xsl:template name="copy">
    <xsl:param name="name"/>
    <xsl:param name="from"/>
    <property name="{$name}">
      <xsl:attribute name="type">
        <xsl:choose>
          <xsl:when test="$from/@type"><xsl:value-of select="$from/@type"/></xsl:when>
          <xsl:otherwise>String</xsl:otherwise>
        </xsl:choose>
      </xsl:attribute>
      <xsl:value-of select="$from"/>
    </property>
  </xsl:template>

  <xsl:template match="/">
    <classes>
      <class classname="TCRMZlecenieSPObject" name="TCRMZlecenieSPObject">
        <properties>
          <xsl:call-template name="copy">
            <xsl:with-param name="name">ZlecenieSP</xsl:with-param>
            <xsl:with-param name="from" select="$doc/property[@name='ZlecenieSP']"/>
          </xsl:call-template>
          <property name="ID" type="String"/>
          <xsl:call-template name="copy">
            <xsl:with-param name="name">EXID</xsl:with-param>
            <xsl:with-param name="from" select="$doc/property[@name='ID']"/>
          </xsl:call-template>
          <xsl:call-template name="copy">
            <xsl:with-param name="name">Numer</xsl:with-param>
            <xsl:with-param name="from" select="$doc/property[@name='Numer']"/>
          </xsl:call-template>
          <xsl:call-template name="copy">
            <xsl:with-param name="name">FakturyKorygowanejEXID</xsl:with-param>
            <xsl:with-param name="from" select="$doc/property[@name='NumerKorekty']"/>
          </xsl:call-template>
          <xsl:call-template name="copy">
            <xsl:with-param name="name">KlientEXID</xsl:with-param>
            <xsl:with-param name="from" select="$doc/property[@name='KlientId']"/>
          </xsl:call-template>
          <xsl:call-template name="copy">
            <xsl:with-param name="name">PlatnikEXID</xsl:with-param>
            <xsl:with-param name="from" select="$doc/property[@name='PlatnikId']"/>
          </xsl:call-template>
          <xsl:call-template name="copy">
            <xsl:with-param name="name">DataWystawienia</xsl:with-param>
            <xsl:with-param name="from" select="$doc/property[@name='DataRealizacji']"/>
          </xsl:call-template>
          <xsl:call-template name="copy">
            <xsl:with-param name="name">DataRealizacji</xsl:with-param>
            <xsl:with-param name="from" select="$doc/property[@name='DataRealizacji']"/>
          </xsl:call-template>
          <xsl:call-template name="copy">
            <xsl:with-param name="name">DataPlatnosci</xsl:with-param>
            <xsl:with-param name="from" select="$doc/property[@name='DataPlatnosci']"/>
          </xsl:call-template>
          <xsl:call-template name="copy">
            <xsl:with-param name="name">WartoscBrutto</xsl:with-param>
            <xsl:with-param name="from" select="$doc/property[@name='Kwota']"/>
          </xsl:call-template>
          <xsl:call-template name="copy">
            <xsl:with-param name="name">SposobPlatnosci</xsl:with-param>
            <xsl:with-param name="from" select="$doc/property[@name='SposobPlatnosci']"/>
          </xsl:call-template>
          <xsl:call-template name="copy">
            <xsl:with-param name="name">Uwagi</xsl:with-param>
            <xsl:with-param name="from" select="$doc/property[@name='Uwagi']"/>
          </xsl:call-template>
          <property name="Status" type="String">zaakceptowany</property>
          <property name="StatusPlatnosci" type="Integer">0</property>
          <xsl:call-template name="copy">
            <xsl:with-param name="name">TypKorekty</xsl:with-param>
            <xsl:with-param name="from" select="$doc/property[@name='TypKorekty']"/>
          </xsl:call-template>
          <property name="Pozycje" type="Object" class="TCRMZlecenieSPPozycjeCollection">
            <class classname="TCRMZlecenieSPPozycjeCollection" name="Pozycje">
              <customdata>
                <xsl:for-each select="$doc/property[@name='Pozycje']/class/customdata/class">
                  <xsl:variable name="p" select="properties"/>
                  <class classname="TCRMZlecenieSPPozycjeCollectionItem" name="Item_{position()}">
                    <properties>
                      <xsl:call-template name="copy">
                        <xsl:with-param name="name">ProduktEXID</xsl:with-param>
                        <xsl:with-param name="from" select="$p/property[@name='ProduktID']"/>
                      </xsl:call-template>
                      <xsl:call-template name="copy">
                        <xsl:with-param name="name">Ilosc</xsl:with-param>
                        <xsl:with-param name="from" select="$p/property[@name='Ilosc']"/>
                      </xsl:call-template>
                      <xsl:call-template name="copy">
                        <xsl:with-param name="name">StaraIlosc</xsl:with-param>
                        <xsl:with-param name="from" select="$p/property[@name='StaraIlosc']"/>
                      </xsl:call-template>
                      <xsl:call-template name="copy">
                        <xsl:with-param name="name">Rabat</xsl:with-param>
                        <xsl:with-param name="from" select="$p/property[@name='Rabat']"/>
                      </xsl:call-template>
                      <xsl:call-template name="copy">
                        <xsl:with-param name="name">CenaJednostkowa</xsl:with-param>
                        <xsl:with-param name="from" select="$p/property[@name='CenaJednostkowa']"/>
                      </xsl:call-template>
                      <xsl:call-template name="copy">
                        <xsl:with-param name="name">CenaJednostkowaPoRabacie</xsl:with-param>
                        <xsl:with-param name="from" select="$p/property[@name='CenaJednostkowaPoRabacie']"/>
                      </xsl:call-template>
                      <xsl:call-template name="copy">
                        <xsl:with-param name="name">JednostkaEXID</xsl:with-param>
                        <xsl:with-param name="from" select="$p/property[@name='JednostkaName']"/>
                      </xsl:call-template>
                      <xsl:call-template name="copy">
                        <xsl:with-param name="name">StawkaVatEXID</xsl:with-param>
                        <xsl:with-param name="from" select="$p/property[@name='StawkaVatName']"/>
                      </xsl:call-template>
                      <xsl:call-template name="copy">
                        <xsl:with-param name="name">TypPozycji</xsl:with-param>
                        <xsl:with-param name="from" select="$p/property[@name='TypPozycji']"/>
                      </xsl:call-template>
                      <xsl:call-template name="copy">
                        <xsl:with-param name="name">NrPozycji</xsl:with-param>
                        <xsl:with-param name="from" select="$p/property[@name='NrPozycji']"/>
                      </xsl:call-template>
                    </properties>
                  </class>
                </xsl:for-each>
              </customdata>
            </class>
          </property>
        </properties>
      </class>
    </classes>
  </xsl:template>
</xsl:stylesheet>
